-- Command table of the sample supplement: one task per row, run by the import.
INSERT INTO tblCommand (Command, srcName, destName, Comments) VALUES
('AddRecords', 'NewIll', 'Morvane''s Illustrations', 'Add new illustrations'),
('DeleteRecords', 'OldIll', 'Illustrations', 'Remove withdrawn illustrations'),
('UpdateRecords', 'UpdIll', 'Illustrations', 'Correct illustration details'),
('AddRecords', 'NewSerm', 'Sermons', 'Add new sermons'),
('UpdateRecords', 'UpdSerm', 'Sermons', 'Correct sermon details'),
('DeleteRecords', 'OldSerm', 'Sermons', 'Remove withdrawn sermons');
