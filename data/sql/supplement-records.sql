-- Source tables of the sample supplement. Each table named in tblCommand exists already, made like
-- its destination table; these rows are what the import adds, updates and deletes. Against the sample
-- collection: 5 illustrations added (1003 is already there), 2 updated and 2 deleted (1012 and 1030
-- are held by do_not_update), 2 sermons added, 1 updated and 1 deleted (5008 is held).

BEGIN;

INSERT INTO NewIll (Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
('Hospitality, Welcome, Strangers',
 'Hebrews 13:2',
 NULL,
 'Roadside Notes',
 'The Spare Chair at the Table',
 'Nadia Brenner',
 '22',
 '2008',
 'Morvane Vol. 4',
 NULL,
 '2008-10-01 09:00:00',
 '2009-01-01 16:40:00',
 'In one family there was always an extra chair at Sunday lunch, even when nobody was expected. The children called it "the guest chair". Over the years it was filled by a lonely student, a stranded lorry driver, a neighbour just out of hospital and, once, a bishop whose car had broken down.

"If you set the place," their mother said, "God seems to send someone to sit in it."',
 1101,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO NewIll (Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
('Humility, Service, Leadership',
 'John 13:12-15',
 NULL,
 'Roadside Notes',
 'The Manager Who Stacked Chairs',
 'Nadia Brenner',
 '48',
 '2008',
 'Morvane Vol. 4',
 NULL,
 '2008-10-01 09:00:00',
 '2009-01-01 16:40:00',
 'After the annual dinner of a large firm, the cleaners arrived to find the managing director in his shirtsleeves, stacking chairs. He did it every year and asked that nobody mention it.

"I spend a year telling people what to do," he said. "One evening a year I need to remember what it is like to be told."',
 1102,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO NewIll (Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
('Hope, Resurrection, Spring',
 '1 Corinthians 15:42-44',
 NULL,
 'Notes from the Allotment',
 'Bulbs Planted in November',
 'Gerald Pike',
 '130',
 '1995',
 'Morvane Vol. 4',
 NULL,
 '2008-10-01 09:00:00',
 '2009-01-01 16:40:00',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
Planting tulip bulbs in November feels like an act of faith. You push a dry brown thing into cold mud and walk away. Nothing happens for months.\par
{\b Then one morning in March, green tips break the soil.} What was buried in weakness is raised in colour.\par
}',
 1103,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO NewIll (Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
('Perseverance, Prayer',
 'Luke 18:1-8',
 NULL,
 'Pit Village Voices',
 'The Hundredth Letter',
 'Arthur Beddow',
 '77',
 '1976',
 'Morvane Vol. 4',
 NULL,
 '2008-10-01 09:00:00',
 '2009-01-01 16:40:00',
 'A miner''s widow wrote to the coal board every month for eight years asking for a safety rail on the footbridge where her husband had fallen. The ninety-ninth letter was answered with a form. The hundredth brought an engineer.

The rail is still there. She said she never once thought of stopping, "because the bridge was still dangerous".',
 1104,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO NewIll (Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
('Grace, Acceptance, Belonging',
 'Romans 15:7',
 NULL,
 'Roadside Notes',
 'Name Tags at the Door',
 'Nadia Brenner',
 '90',
 '2008',
 'Morvane Vol. 4',
 NULL,
 '2008-10-01 09:00:00',
 '2009-01-01 16:40:00',
 'A small church began writing a name tag for every visitor, and a second one with the same name to keep in a box by the door. When a visitor came back, their tag was waiting for them.

A teenager who came twice and then stayed away for a year walked in one Easter and found her name still in the box. "They kept it," she said. It was grace in a shoebox, and she has not missed a Sunday since.',
 1105,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO NewIll (Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
('Pruning, Discipline, Fruitfulness',
 'John 15:1-2',
 NULL,
 'Notes from the Allotment',
 'The Pruned Vine',
 'Gerald Pike',
 '9',
 '1995',
 'Morvane Vol. 1',
 NULL,
 '1998-03-04 12:21:00',
 '1998-03-04 12:21:00',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
A retired schoolteacher took over an old greenhouse vine that had been left to itself for a decade. It was a jungle of leaves and gave a handful of sour grapes a year.\par
In the first winter he cut it back so hard that his neighbour said he had killed it. By the second summer it hung with heavy bunches. "The vine did not lack life," he said, "it lacked direction. Everything it had was going into leaves."\par
{\b What the Father cuts away is never the life of the branch, only what keeps it from bearing fruit.}\par
}',
 1003,
 NULL,
 NULL,
 NULL,
 NULL,
 4);

INSERT INTO UpdIll (Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
('Obedience, Foundations, Wisdom',
 'Matthew 7:24-27',
 NULL,
 'Builders'' Yarns',
 'Foundations After the Flood',
 'Ian McCready',
 '89',
 '2001',
 'Morvane Vol. 2',
 NULL,
 '2000-05-07 15:42:00',
 '2010-02-01 12:00:00',
 'Two houses were built on the same lane in the same year. The first builder followed the engineer''s drawings and dug down to the rock, which cost him three extra weeks and a good deal of grumbling. The second builder thought the clay was firm enough and saved the money.

Twelve years later the river rose higher than anyone living could remember. Both houses were flooded to the window sills. When the water went down, one house needed new carpets. The other had cracked from end to end and had to be pulled down.',
 1006,
 'Vol. 2 revised',
 '2010-02-01 12:00:00',
 'Yes',
 NULL,
 NULL);

INSERT INTO UpdIll (Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
('Reconciliation, Pride, Family',
 'Matthew 5:23-24',
 NULL,
 'Letters Home',
 'The Letter Never Sent',
 'Douglas Wren',
 '102',
 '1993',
 'Morvane Vol. 2',
 NULL,
 '2000-05-13 13:24:00',
 '2010-02-01 12:00:00',
 'After her brother''s funeral a woman found, in his desk, a letter addressed to her. It was dated eleven years earlier, the month they had quarrelled over their mother''s house. It began, "I was wrong, and I am sorry." It was stamped, sealed and never posted.

She had written a letter of her own in the same month, and it was still in a drawer at home. Both had wanted peace; neither had been willing to go first. Reconciliation delayed is so often reconciliation denied.',
 1012,
 NULL,
 '2010-02-01 12:00:00',
 'Yes',
 'Yes',
 NULL);

INSERT INTO UpdIll (Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
('Fear, Anxiety, Peace, Security',
 'John 14:27',
 NULL,
 'Ward Seven',
 'Seven Locks on the Door',
 'Eleanor Brook',
 '18',
 '1998',
 'Morvane Vol. 2',
 NULL,
 '2000-05-26 10:55:00',
 '2010-02-01 12:00:00',
 'After a burglary an elderly widower fitted seven locks to his front door, and bars to every window. He told his visitor that he still lay awake most nights listening.

Locks can keep out a thief, but they cannot keep out fear; fear is already inside. The peace that Christ gives is not the peace of a well-bolted door but of a heart that knows who is keeping watch.',
 1025,
 NULL,
 '2010-02-01 12:00:00',
 'Yes',
 NULL,
 NULL);

INSERT INTO OldIll (MorvaneID, Title) VALUES
(1020,
 'The Marathon''s Last Mile');

INSERT INTO OldIll (MorvaneID, Title) VALUES
(1021,
 'Keys on a Hook');

INSERT INTO OldIll (MorvaneID, Title) VALUES
(1030,
 'The Stopped Clock');

INSERT INTO NewSerm (SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(801,
 'Pastor James Whitfield',
 NULL,
 1,
 42,
 10,
 25,
 10,
 37,
 'Luke 10:25-37',
 'Leviticus 19:18',
 'Parables of the Kingdom',
 'Who Is My Neighbour?',
 'Neighbour, Compassion, Mercy',
 '2007-06-24 00:00:00',
 'Grange Road Methodist',
 'The lawyer wanted a definition that would limit his duty. Jesus told a story that removed every limit.

The question at the end is turned around: not who is my neighbour, but who proved to be a neighbour. The answer is the one who showed mercy.',
 '2008-07-04 00:00:00',
 5101,
 '2008-07-04 10:30:00',
 NULL,
 'Morvane Sermons 3',
 NULL);

INSERT INTO NewSerm (SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(802,
 'Pastor James Whitfield',
 NULL,
 2,
 40,
 25,
 14,
 25,
 30,
 'Matthew 25:14-30',
 'Luke 19:11-27',
 'Parables of the Kingdom',
 'The Talents',
 'Stewardship, Faithfulness, Fear',
 '2007-07-01 00:00:00',
 'Grange Road Methodist',
 '1. Entrusted - everything we have is on loan

2. Invested - two servants put the money to work

3. Buried - one servant was ruled by fear

4. Accounted for - the master returns',
 '2008-08-05 00:00:00',
 5102,
 '2008-08-05 11:41:00',
 NULL,
 'Morvane Sermons 3',
 NULL);

INSERT INTO UpdSerm (SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(201,
 'Pastor Helen Marsh',
 NULL,
 1,
 19,
 42,
 1,
 43,
 5,
 'Psalm 42:1-43:5',
 NULL,
 'Psalms for the Weary',
 'When the Night Is Long (Psalms 42 and 43)',
 'Depression, Longing, Hope',
 '2005-09-04 00:00:00',
 'Eastgate Baptist',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
The psalmist talks to himself: {\i Why, my soul, are you downcast?} He does not pretend all is well. He remembers better days, he names his tears, and then he speaks hope to his own heart.\par
{\b Put your hope in God, for I will yet praise him.} The word is {\i yet}. Not now, perhaps. But yet.\par
}',
 '2006-06-06 00:00:00',
 5005,
 '2010-02-01 12:00:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO UpdSerm (SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(301,
 'Rev. Simon Achterberg',
 NULL,
 1,
 48,
 1,
 1,
 1,
 5,
 'Galatians 1:1-5',
 'Romans 1:1-7',
 'Letters to Young Churches',
 'Grace and Peace',
 'Grace, Peace, Greeting',
 '2006-03-05 00:00:00',
 'Riverside Free Church',
 'Paul opens almost every letter with the same two words: grace and peace. We skim past them as we skim past "Dear Sir". But for Paul they are the whole gospel in miniature.

Grace comes first, always. Peace with God is the fruit of grace, never its price. A church that reverses the order - peace first, earned by good behaviour, then perhaps grace - has lost the gospel even while keeping the words.',
 '2007-09-09 00:00:00',
 5008,
 '2007-09-09 12:28:00',
 NULL,
 'Morvane Sermons 2',
 'Yes');

INSERT INTO OldSerm ([Morv-serm-ID], Title, Type) VALUES
(5016,
 'The Mustard Seed',
 2);

COMMIT;
