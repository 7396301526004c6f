-- Sample collection of NUV, written for this project: illustrations, sermons and their topics.
-- Runs in SQLite on an empty collection made from the program's schema. Collection records carry
-- collection IDs below 1000000; a few have 0 or NULL (renumbered at first start); records the user
-- entered carry 1000000 plus their key.

BEGIN;

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(1,
 'Faithfulness, Duty, Perseverance',
 '1 Corinthians 4:2',
 NULL,
 'Harbour Lights and Other Stories',
 'The Lighthouse Keeper''s Log',
 'Margaret Ellison',
 '34',
 '1987',
 'Morvane Vol. 1',
 'Morning service, 14 May 2006',
 '1998-03-02 10:07:00',
 '1998-03-02 10:07:00',
 'For thirty-one years a keeper on a bare rock off the northern coast kept a log in a plain ledger. Page after page holds the same two lines: "Lamp lit at dusk. Extinguished at dawn." Now and then he added the weather, once the birth of a grandson, once a single word: "Storm."

When the station was automated, the inspector who came to collect the ledgers searched the district records and could find no ship lost on that stretch of water in all the keeper''s years. Faithfulness seldom makes the news. It makes the coast safe.',
 1001,
 NULL,
 NULL,
 NULL,
 NULL,
 5);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(2,
 'Generosity, Kindness, Anonymity',
 'Matthew 6:3-4',
 'Box 3',
 'Village Chronicles',
 'Bread Left on the Step',
 'Thomas Brand',
 '112',
 'Spring 1992',
 'Morvane Vol. 1',
 NULL,
 '1998-03-03 11:14:00',
 '1998-03-03 11:14:00',
 'Through one hard winter a widow found a loaf of bread on her doorstep every Thursday morning, wrapped in brown paper and tied with string. She never saw who left it. In April she sat up by the window and at five o''clock saw the baker''s apprentice, a shy boy of sixteen, set the loaf down and hurry away.

When she thanked him at the shop he went red and said only, "The master gives us the misshapen loaves to take home. I thought you might like mine." He had gone without his own bread all winter so that she would have hers.',
 1002,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(3,
 'Pruning, Discipline, Fruitfulness',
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

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(4,
 'Guidance, Scripture, Direction',
 'Psalm 119:105',
 NULL,
 'Tales of the Fells',
 'A Compass in the Fog',
 'Alice Rennard',
 '61',
 '1979',
 'Morvane Vol. 1',
 NULL,
 '1998-03-05 13:28:00',
 '1999-05-05 16:40:00',
 'Two walkers were caught by fog on a high ridge. One was sure the path bent left; the other felt it ran straight on. Between them they had a compass that neither quite trusted, because it pointed in a direction that felt wrong.

They chose to follow the needle rather than their feelings, and an hour later came down beside the very farm where they had left the car. The older walker said afterwards, "In clear weather I carry the compass for form''s sake. In fog it is the only thing on the hill that is not guessing."',
 1004,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(5,
 'Forgiveness, Grace, Redemption',
 'Colossians 2:13-14',
 NULL,
 'The Shopkeeper''s Ledger',
 'The Debt Marked Paid',
 'Harold Finch',
 '27',
 '1984',
 'Morvane Vol. 1',
 'Communion, Easter 2007',
 '1998-03-06 14:35:00',
 '1998-03-06 14:35:00',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
In a mining town during a long strike, the grocer let families buy on credit and wrote every purchase in a large red book. By the end of the strike some households owed more than they could earn in a year.\par
On the first pay day after the pits reopened, the grocer''s widow - he had died in the spring - stood at the counter with the red book. She opened it before each customer and showed them that beside every debt, in her husband''s careful hand, he had written: {\i Paid in full. Grace.}\par
He had forgiven them all before he died, and left enough in his will to cover the wholesaler''s bills.\par
}',
 1005,
 NULL,
 NULL,
 NULL,
 NULL,
 5);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(6,
 'Obedience, Foundations, Wisdom',
 'Matthew 7:24-27',
 NULL,
 'Builders'' Yarns',
 'Foundations After the Flood',
 'Ian MacCready',
 '88',
 '2001',
 'Morvane Vol. 2',
 NULL,
 '2000-05-07 15:42:00',
 '2000-05-07 15:42:00',
 'Two houses were built on the same lane in the same year. The first builder followed the engineer''s drawings and dug down to the rock, which cost him three extra weeks and a good deal of grumbling. The second builder thought the clay was firm enough and saved the money.

Twelve years later the river rose higher than anyone living could remember. Both houses were flooded to the window sills. When the water went down, one house needed new carpets. The other had cracked from end to end and had to be pulled down.',
 1006,
 'Vol. 2 revised',
 '2001-06-02 10:15:00',
 'No',
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(7,
 'Contentment, Adversity, Worship',
 'Philippians 4:11-13',
 'File A-12',
 'Chapel Memories',
 'The Organist with Three Working Stops',
 'Winifred Hale',
 '14',
 '1990',
 'Morvane Vol. 2',
 NULL,
 '2000-05-08 16:49:00',
 '2000-05-08 16:49:00',
 'The chapel organ had been failing for years, and by the time the appeal fund was launched only three of its stops still worked. Most organists would have refused to play it. Mrs. Allworth played it every Sunday for two more years.

She learned which hymns could be managed on those three stops and which notes to avoid, and she never once complained from the bench. Visitors were surprised to hear the congregation singing so heartily. "It is not the organ that carries a hymn," she told a curious visitor, "it is the people who mean the words."',
 1007,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(8,
 'Sowing, Potential, Evangelism',
 'Mark 4:26-29',
 NULL,
 'Notes from the Allotment',
 'Seed Packets in a Drawer',
 'Gerald Pike',
 '40',
 '1995',
 'Morvane Vol. 1',
 NULL,
 '1998-03-09 09:56:00',
 '1999-09-09 16:40:00',
 'Clearing his late father''s shed, a man found a kitchen drawer full of seed packets: beans, marrows, sweet peas, dozens of them, bought year after year and never sown. Most were long past their date.

He planted a few out of curiosity. Nothing came up. Seed does not grow because we keep it safe. It grows when it is let go of and buried. The good news we hold back in a drawer will never see a harvest.',
 1008,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(9,
 'Compassion, Presence, Suffering',
 'Romans 12:15',
 NULL,
 'Ward Seven',
 'The Night Nurse',
 'Eleanor Brook',
 '53',
 '1998',
 'Morvane Vol. 2',
 'Funeral of J. Aird, 2005',
 '2000-05-10 10:03:00',
 '2000-05-10 10:03:00',
 'An old man on a cancer ward could not sleep and would not take anything for it. The night nurse found him crying at three in the morning. She did not try to cheer him up or explain anything. She pulled a chair to the bed, held his hand, and stayed until the window grew light.

When his daughter later asked what had helped him most in those weeks, he did not mention the doctors or the treatment. "There was a nurse who sat with me," he said. "She did not say much. She just did not leave."',
 1009,
 NULL,
 NULL,
 NULL,
 NULL,
 4);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(10,
 'Patience, Waiting, Hope',
 'Isaiah 40:31',
 NULL,
 'Island Diaries',
 'Waiting for the Ferry',
 'Catriona Bell',
 '7',
 '1989',
 'Morvane Vol. 2',
 NULL,
 '2000-05-11 11:10:00',
 '2000-05-11 11:10:00',
 'On the small islands the ferry does not come when you want it to; it comes when the tide and the weather allow. Visitors pace the jetty and check their watches. The islanders sit on the harbour wall with a flask of tea and talk.

One old crofter explained the difference: "They are waiting for the boat. We are waiting on the boat. They think the waiting is wasted time. We know it is part of the journey."',
 1010,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(11,
 'Humility, Correction, Teachability',
 'Proverbs 12:1',
 NULL,
 'Builders'' Yarns',
 'The Apprentice''s Crooked Joint',
 'Ian MacCready',
 '19',
 '2001',
 'Morvane Vol. 2',
 NULL,
 '2000-05-12 12:17:00',
 '2000-05-12 12:17:00',
 'A young joiner made his first dovetail joint and brought it proudly to the master. The old man looked at it, handed it back and said, "Again." The apprentice made it again, and then a third and a fourth time, until his pride was sore.

Years later, a master himself, he kept the first crooked joint on the workshop shelf. "I show it to every apprentice," he said. "The day I stopped arguing with the man who corrected me was the day I began to learn the trade."',
 1011,
 'Vol. 2 revised',
 '2001-06-02 10:20:00',
 'No',
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(12,
 'Reconciliation, Pride, Family',
 'Matthew 5:23-24',
 NULL,
 'Letters Home',
 'A Letter Never Sent',
 'Douglas Wren',
 '102',
 '1993',
 'Morvane Vol. 2',
 NULL,
 '2000-05-13 13:24:00',
 '2001-01-13 16:40:00',
 'After her brother''s funeral a woman found, in his desk, a letter addressed to her. It was dated eleven years earlier, the month they had quarrelled over their mother''s house. It began, "I was wrong, and I am sorry." It was stamped, sealed and never posted.

She had written a letter of her own in the same month, and it was still in a drawer at home. Both had wanted peace; neither had been willing to go first. Reconciliation delayed is so often reconciliation denied.',
 1012,
 NULL,
 NULL,
 NULL,
 'Yes',
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(13,
 'Intercession, Prayer, Hidden service',
 'James 5:16',
 'Box 3',
 'Tales of the Fells',
 'The Snowplough Driver',
 'Alice Rennard',
 '75',
 '1979',
 'Morvane Vol. 1',
 NULL,
 '1998-03-14 14:31:00',
 '1998-03-14 14:31:00',
 'In the hill villages the snowplough goes out at four in the morning. By the time the first cars leave for work the road is clear and gritted, and almost nobody gives a thought to the man who spent the night making it so.

Much of the work of prayer is like that. People travel safely along roads they never knew were cleared for them, and the one who cleared them goes home to breakfast unseen.',
 1013,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(14,
 'Discipleship, Commitment, Planning',
 'Luke 14:28-30',
 NULL,
 'Farmhouse Kitchen Talks',
 'Counting the Cost of a Barn',
 'Robert Hume',
 '45',
 '1986',
 'Morvane Vol. 1',
 NULL,
 '1998-03-15 15:38:00',
 '1998-03-15 15:38:00',
 'At the edge of a farm on the moor road stand four stone walls and two gable ends with no roof. The farmer who began the barn ran out of money before the slates arrived. For fifty years passing drivers have pointed it out to their children.

Jesus did not hide the cost of following him. He asked people to sit down and reckon it first, not to put them off but so that they would finish what they began.',
 1014,
 NULL,
 NULL,
 NULL,
 NULL,
 3);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(15,
 'Humility, Righteousness, Imputation',
 'Isaiah 61:10',
 NULL,
 'Chapel Memories',
 'The Borrowed Coat',
 'Winifred Hale',
 '66',
 '1990',
 'Morvane Vol. 2',
 NULL,
 '2000-05-16 16:45:00',
 '2000-05-16 16:45:00',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
A boy from a poor family was invited to sing at a grand wedding. His only coat was patched at both elbows. On the morning of the wedding the bride''s father came to the house with a coat of fine wool and said, "Wear this today. It is yours."\par
The boy stood in the front row of the choir and no one looked at his elbows. They saw only the coat. {\i The robe of righteousness is not earned or tailored by us; it is given, and it covers everything beneath it.}\par
}',
 1015,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(16,
 'Sin, Hypocrisy, Repentance',
 'Psalm 51:6',
 NULL,
 'Builders'' Yarns',
 'Rust Under the Paint',
 'Ian MacCready',
 '121',
 '2001',
 'Morvane Vol. 2',
 NULL,
 '2000-05-17 09:52:00',
 '2001-05-17 16:40:00',
 'A man bought a second-hand car with gleaming new paint. Within a year bubbles appeared along the doors, and when he scraped them he found rust eating right through the metal. The seller had painted over it rather than cut it out.

Paint hides; it does not heal. God desires truth in the inward parts, and that means letting him cut out what we would rather cover over.',
 1016,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(17,
 'Unity, Body of Christ, Gifts',
 '1 Corinthians 12:12-27',
 NULL,
 'Chapel Memories',
 'The Choir Without Sheet Music',
 'Winifred Hale',
 '80',
 '1990',
 'Morvane Vol. 2',
 NULL,
 '2000-05-18 10:59:00',
 '2000-05-18 10:59:00',
 'A village choir arrived at a festival to find that their music had been left on the bus. The conductor gathered them close and said, "Listen to each other. Sopranos, follow Mary. Basses, follow Tom."

They sang the piece from memory, every part leaning on another, and took second prize. One judge wrote on the card: "Unusually attentive to one another." A church is at its best when every voice is listening to the others.',
 1017,
 'Vol. 2 revised',
 '2001-06-03 09:05:00',
 'Yes',
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(18,
 'Witness, Light, Influence',
 'Matthew 5:14-16',
 NULL,
 'Village Chronicles',
 'A Candle in the Power Cut',
 'Thomas Brand',
 '58',
 'Spring 1992',
 'Morvane Vol. 1',
 'Evening service, Oct 2006',
 '1998-03-19 11:06:00',
 '1998-03-19 11:06:00',
 'During a winter storm the whole valley lost power. In the darkness one family put a single candle in their front window. Within the hour three neighbours had knocked on the door - an old man who had fallen, a mother whose baby had a fever, a boy looking for his dog.

"We only lit it so we could see the stairs," the mother of the house said later. "We did not know how far one candle shows in the dark."',
 1018,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(19,
 'Lost, Seeking, Value',
 'Luke 15:3-7',
 NULL,
 'Tales of the Fells',
 'The Shepherd''s Headcount',
 'Alice Rennard',
 '92',
 '1979',
 'Morvane Vol. 1',
 NULL,
 '1998-03-20 12:13:00',
 '1998-03-20 12:13:00',
 'A hill farmer brought his flock down before a storm and counted them through the gate: four hundred and twelve. He had put four hundred and thirteen on the hill. His wife said one ewe was hardly worth the risk in that weather.

He went back up anyway and found her in a gully at dusk, caught in the bracken. "It is not about the sum," he said. "She is mine."',
 1019,
 NULL,
 NULL,
 NULL,
 NULL,
 4);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(20,
 'Endurance, Perseverance, Finishing',
 'Hebrews 12:1-2',
 NULL,
 'Running Notes',
 'The Marathon''s Last Mile',
 'Peter Vance',
 '12',
 '2003',
 'Morvane Vol. 3',
 NULL,
 '2003-09-21 13:20:00',
 '2004-09-21 16:40:00',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
A runner in her first marathon hit the wall at mile twenty-three. Her legs would not move and she sat down on the kerb in tears.\par
A stranger in the crowd stepped out, walked beside her for a few paces, and said, "Don''t look at the road. Look at that flag on the finishing arch. Just that." She got up, fixed her eyes on the flag, and finished.\par
{\b The race is finished by those who look to the one who has already finished it.}\par
}',
 1020,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(21,
 'Trust, Stewardship, Small things',
 'Luke 16:10',
 NULL,
 'Farmhouse Kitchen Talks',
 'Keys on a Hook',
 'Robert Hume',
 '30',
 '1986',
 'Morvane Vol. 1',
 NULL,
 '1998-03-22 14:27:00',
 '1998-03-22 14:27:00',
 'When the old farmer went into hospital he left the keys of the house, the barn and the safe with a lad of nineteen who had worked for him only a year. His sons thought he was mad.

"For twelve months," the old man said, "that boy has put the yard broom back on its hook every night without being asked. A man who is careful with a broom will be careful with a safe."',
 1021,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(22,
 'Restoration, Second chances, Grace',
 'Jeremiah 18:1-6',
 NULL,
 'Hands in the Clay',
 'The Potter''s Second Attempt',
 'Miriam Stoke',
 '3',
 '1997',
 'Morvane Vol. 2',
 'Youth group, March 2009',
 '2000-05-23 15:34:00',
 '2000-05-23 15:34:00',
 'A visitor watched a potter at the wheel as the jug she was throwing slumped and folded in on itself. The visitor expected her to throw the clay away. Instead she gathered it into a ball, wet it, centred it again and began once more.

"Clay that has failed is still clay," she said. "It only becomes waste when I give up on it." That is the grace of the potter: the lump in his hands is never beyond a second shaping.',
 1022,
 NULL,
 NULL,
 NULL,
 NULL,
 5);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(23,
 'Faith, Childlike trust',
 'Matthew 18:3',
 NULL,
 'Letters Home',
 'A Map Drawn by a Child',
 'Douglas Wren',
 '37',
 '1993',
 'Morvane Vol. 2',
 NULL,
 '2000-05-24 16:41:00',
 '2000-05-24 16:41:00',
 'A girl of six drew her grandmother a map of the way from the station to her house: a wobbly line, a red post box, a dog that was always in the third garden, and a big X. The grandmother, who had never been there, followed it and arrived without once getting lost.

Her daughter asked how she had managed with such a drawing. "I trusted the one who drew it," she said, "because she walks that way every day."',
 1023,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(24,
 'Suffering, Brokenness, Usefulness',
 '2 Corinthians 4:7',
 NULL,
 'Chapel Memories',
 'The Bell That Cracked in Frost',
 'Winifred Hale',
 '95',
 '1990',
 'Morvane Vol. 2',
 NULL,
 '2000-05-25 09:48:00',
 '2001-01-25 16:40:00',
 'A church bell cracked in a hard frost and its voice turned flat and rough. The parish could not afford a new one, so it stayed in the tower. Over the years people came to love its odd note.

When at last a new bell was offered, the congregation voted to keep the old one. "It sounds like us," said one elderly member. "Cracked, and still calling people in."',
 1024,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(25,
 'Fear, Anxiety, Peace',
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
 '2000-05-26 10:55:00',
 'After a burglary an elderly widower fitted seven locks to his front door, and bars to every window. He told his visitor that he still lay awake most nights listening.

Locks can keep out a thief, but they cannot keep out fear; fear is already inside. The peace that Christ gives is not the peace of a well-bolted door but of a heart that knows who is keeping watch.',
 1025,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(26,
 'Preparation, Readiness, Calling',
 'Mark 1:19',
 NULL,
 'Island Diaries',
 'The Fisherman Who Mended Nets',
 'Catriona Bell',
 '44',
 '1989',
 'Morvane Vol. 2',
 NULL,
 '2000-05-27 11:02:00',
 '2000-05-27 11:02:00',
 'On calm days when the boats stayed in the harbour, old Angus sat on the quay mending nets. Younger men laughed that he worked when there was no fishing. When the shoals came in with the autumn gales, his nets were the only ones that held.

The days between the great moments are not wasted if we spend them getting ready.',
 1026,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(27,
 'Giving, Tithing, Joy',
 '2 Corinthians 9:7',
 'Box 5',
 'Farmhouse Kitchen Talks',
 'Tithe Jar on the Kitchen Shelf',
 'Robert Hume',
 '71',
 '1986',
 'Morvane Vol. 1',
 NULL,
 '1998-03-01 12:09:00',
 '1998-03-01 12:09:00',
 'In one farmhouse kitchen a jam jar stood on the shelf by the clock. Every time money came into the house - egg money, calf money, the monthly milk cheque - a tenth went into the jar before anything else was paid.

The children were allowed to carry the jar to church on the first Sunday of the month. They remember it as the happiest walk of the month. Giving that begins at home in gladness is rarely a burden later in life.',
 1027,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(28,
 'Word of God, Scripture, Faithfulness',
 '2 Timothy 3:16',
 NULL,
 'Across the Language Line',
 'The Translator''s Footnote',
 'Samuel Adeyemi',
 '150',
 '2000',
 'Morvane Vol. 3',
 NULL,
 '2003-09-02 13:16:00',
 '2004-05-02 16:40:00',
 'A Bible translator spent three days on a single word in a verse about shepherds. The language had no word for sheep; its speakers kept goats. His colleagues suggested he simply use the word for goat.

He refused, added the word for sheep from the neighbouring language and a small footnote explaining it. "If I change what God said to make it easier," he said, "I have given them my word instead of his."',
 1028,
 'Vol. 3 first edition',
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(29,
 'Adoption, Belonging',
 'Romans 11:17-18',
 NULL,
 'Notes from the Allotment',
 'Grafted Branch in the Orchard',
 'Gerald Pike',
 '77',
 '1995',
 'Morvane Vol. 1',
 NULL,
 '1998-03-03 14:23:00',
 '1998-03-03 14:23:00',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
An orchard keeper showed a group of schoolchildren an old apple tree that bore two kinds of fruit. Years before, he had cut a slit in the bark and bound in a shoot from another tree.\par
"That branch did not grow from this root," he said, "but it has drunk from it for forty years. Nobody looking at the fruit could tell you which branch was born here."\par
{\i So it is with those who are brought into the family of God: grafted in, fed from the same root, bearing the same fruit.}\par
}',
 1029,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(30,
 'Time, Priorities',
 'Ephesians 5:15-16',
 NULL,
 'Letters Home',
 'The Stopped Clock',
 'Douglas Wren',
 '64',
 '1993',
 'Morvane Vol. 2',
 NULL,
 '2000-05-04 15:30:00',
 '2000-05-04 15:30:00',
 'In an old house a hall clock had stopped at twenty past four on the afternoon the owner''s husband died. She never let anyone wind it again. For thirty years visitors passed a clock that told the same time.

Grief sometimes stops our clocks. But the days keep passing whether or not we count them, and the call to make the most of every opportunity still stands.',
 1030,
 NULL,
 NULL,
 NULL,
 'Yes',
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(31,
 'Encouragement, Support, Teamwork',
 'Exodus 17:12',
 NULL,
 'Builders'' Yarns',
 'A Ladder Held Steady',
 'Ian MacCready',
 '140',
 '2001',
 'Morvane Vol. 2',
 NULL,
 '2000-05-05 16:37:00',
 '2000-05-05 16:37:00',
 'On a building site the man at the top of the ladder gets the credit for the work: the new guttering, the repaired slates. But no sensible roofer climbs without someone at the bottom, one foot on the bottom rung, holding it steady.

When the foreman retired he thanked the whole crew, and then especially "the lads who held the ladders for forty years. I would not have got up there without you."',
 1031,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(32,
 'Salvation, Gift, Grace',
 'Ephesians 2:8-9',
 NULL,
 'Letters Home',
 'The Unopened Gift',
 'Douglas Wren',
 '85',
 '1993',
 'Morvane Vol. 2',
 'Baptism service, 2008',
 '2000-05-06 09:44:00',
 '2001-09-06 16:40:00',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
After an old man died, his nephew found in the wardrobe a parcel still in its Christmas paper, with a tag in his own handwriting from twenty years before. It held a warm coat. His uncle had spent several winters cold rather than open it; they had quarrelled that Christmas.\par
{\b A gift that is never received does the one it was meant for no good at all.} Salvation is by grace through faith: it is given whole, and it has to be opened.\par
}',
 1032,
 NULL,
 NULL,
 NULL,
 NULL,
 5);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(33,
 'Self-examination, Integrity',
 '2 Corinthians 13:5',
 NULL,
 'Across the Language Line',
 'The Bridge Inspector',
 'Samuel Adeyemi',
 '31',
 '2000',
 'Morvane Vol. 3',
 NULL,
 '2003-09-07 10:51:00',
 '2003-09-07 10:51:00',
 'A bridge inspector spends most of his time under bridges, not on them. Drivers see the smooth road and the painted railings. He crawls along the girders with a torch and a hammer, tapping rivets and listening for the dull note of one that has failed.

"A bridge is not safe because it looks good from the top," he said. "It is safe because someone has been underneath it."',
 1033,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(34,
 'Legacy, Influence, Example',
 '1 Timothy 4:12',
 NULL,
 'Village Chronicles',
 'Footprints in Wet Cement',
 'Thomas Brand',
 '133',
 'Spring 1992',
 'Morvane Vol. 1',
 NULL,
 '1998-03-08 11:58:00',
 '1998-03-08 11:58:00',
 'When the new school path was laid, a boy of eight ran across it before the cement had set. The caretaker was furious, but it was too late. Forty years on, the footprints are still there, worn smooth, by the school gate.

That boy became headteacher of the same school. Every September he shows the new children his footprints. "What you do while things are soft," he tells them, "lasts a very long time."',
 1034,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(35,
 'Community, Burden bearing',
 'Galatians 6:2',
 NULL,
 'Tales of the Fells',
 'Sandbags on the River Road',
 'Alice Rennard',
 '118',
 '1979',
 'Morvane Vol. 1',
 NULL,
 '1998-03-09 12:05:00',
 '1998-03-09 12:05:00',
 'When the flood warning came, the people of the river road had four hours. No household could fill enough sandbags alone. So they worked along the street together, one door at a time, starting with the house of an old woman who could not lift a spade.

Three houses flooded that night instead of thirty. A burden that would crush one family can be carried by a street.',
 1035,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(36,
 'Wisdom, Speech, Listening',
 'James 1:19',
 NULL,
 'Village Chronicles',
 'The Tailor Who Measured Twice',
 'Thomas Brand',
 '21',
 'Spring 1992',
 'Morvane Vol. 1',
 NULL,
 '1998-03-10 13:12:00',
 '1999-01-10 16:40:00',
 'The village tailor was famous for being slow. He measured every customer twice and sometimes three times, and never cut cloth on the day of the fitting.

"Cloth cut in a hurry cannot be uncut," he said. Words are much the same. Once spoken in haste they cannot be taken back, and the wise measure them twice.',
 1036,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(37,
 'Gratitude, Thanksgiving',
 'Luke 17:11-19',
 NULL,
 'Ward Seven',
 'A Thank-You Card in the Hospital',
 'Eleanor Brook',
 '90',
 '1998',
 'Morvane Vol. 2',
 NULL,
 '2000-05-11 14:19:00',
 '2000-05-11 14:19:00',
 'A ward sister kept a shoebox in her office full of thank-you cards collected over twenty-six years. There were not many - perhaps one for every hundred patients who went home well.

On bad days she took the box out and read a few. "It is not that people are ungrateful," she said. "They just forget to come back and say it. The ones who do, I never forget."',
 1037,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(38,
 'Assurance, Heaven, Hope',
 'John 14:2-3',
 NULL,
 'Island Diaries',
 'The Night Train Conductor',
 'Catriona Bell',
 '101',
 '1989',
 'Morvane Vol. 2',
 NULL,
 '2000-05-12 15:26:00',
 '2000-05-12 15:26:00',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
A child on her first night train was frightened when the lights went down and the carriage rattled into the dark. The conductor crouched beside her seat. "Do you know where we are going?" he asked. She nodded. "Then you can sleep," he said. "Getting there is my job."\par
{\i The one who has gone to prepare a place also knows the way there.}\par
}',
 1038,
 NULL,
 NULL,
 NULL,
 NULL,
 4);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(39,
 'Judging others, Perception',
 'Matthew 7:3-5',
 NULL,
 'Letters Home',
 'The Smudged Window',
 'Douglas Wren',
 '116',
 '1993',
 'Morvane Vol. 2',
 NULL,
 '2000-05-13 16:33:00',
 '2000-05-13 16:33:00',
 'A woman complained for weeks that her neighbour hung out grey, dirty washing. One morning her husband cleaned the kitchen window. She looked out and said, "Well! She has finally learned to wash properly."

The washing had always been clean. The smudges were on her side of the glass.',
 1039,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(40,
 'Living water, Thirst, Satisfaction',
 'John 4:13-14',
 NULL,
 'Across the Language Line',
 'Water from the Old Well',
 'Samuel Adeyemi',
 '58',
 '2000',
 'Morvane Vol. 3',
 'Harvest 2009; again Lent 2010',
 '2003-09-14 09:40:00',
 '2004-05-14 16:40:00',
 'In a dry district the new pipeline failed every summer, and the villagers went back to the old well at the edge of the village, the one their grandparents had dug. It had never once run dry.

"We keep forgetting the well," the headman said, "until the new things fail us. Then we remember where the water has always been."',
 1040,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(41,
 'Persistence, Hidden growth',
 'Colossians 2:6-7',
 NULL,
 'Notes from the Allotment',
 'Roots Under the Pavement',
 'Gerald Pike',
 '101',
 '1995',
 'Morvane Vol. 1',
 NULL,
 '1998-03-15 10:47:00',
 '1998-03-15 10:47:00',
 'The council laid a new pavement along the avenue and within three years it was lifting in long ridges. The trees had not grown much above ground; their roots had spread quietly beneath, strong enough to raise concrete.

The growth that matters most is often the growth nobody can see.',
 0,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(42,
 'Darkness, Light, Guidance',
 'Psalm 18:28',
 NULL,
 'Pit Village Voices',
 'The Miner''s Lamp',
 'Arthur Beddow',
 '15',
 '1976',
 'Morvane Vol. 1',
 NULL,
 '1998-03-16 11:54:00',
 '1998-03-16 11:54:00',
 'An old miner described the first time his lamp went out at the coal face. "There is no dark like it," he said. "You cannot see your hand touching your nose." He sat still, as he had been taught, until a workmate came along the gallery with a light.

"I learned two things," he said. "You do not make light by struggling. And one lamp coming towards you is enough."',
 0,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(43,
 'Rest, Sabbath',
 'Mark 6:31',
 NULL,
 'Village Chronicles',
 'The Quiet Hour at the Bakery',
 'Thomas Brand',
 '145',
 'Spring 1992',
 'Morvane Vol. 1',
 NULL,
 '1998-03-17 12:01:00',
 '1998-03-17 12:01:00',
 'The village baker started work at three every morning, but every afternoon between two and three he closed the shop, sat in the back yard and did nothing. Customers found it odd.

"The dough rests between kneadings or it tears," he said. "So do I."',
 NULL,
 NULL,
 NULL,
 NULL,
 NULL,
 3);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(44,
 'Sanctification, Growth, Maturity',
 'Philippians 1:6',
 NULL,
 'Builders'' Yarns',
 'A Scaffold Taken Down',
 'Ian MacCready',
 '150',
 '2001',
 'Morvane Vol. 2',
 NULL,
 '2000-05-18 13:08:00',
 '2001-09-18 16:40:00',
 'For two years the cathedral tower was wrapped in scaffolding and green netting, and visitors complained that they had come all that way to see poles and plastic. Then, one week in spring, the scaffolding came down and the restored stone shone in the sun.

We are all, for now, under scaffolding. The one who began the work intends to finish it, and one day the poles will come down.',
 NULL,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(45,
 'Grace, Mercy, Forgiveness',
 'Luke 7:36-50',
 NULL,
 'Pit Village Voices',
 'The Slate Wiped Clean',
 'Arthur Beddow',
 '42',
 '1976',
 'Morvane Vol. 1',
 NULL,
 '1998-03-19 14:15:00',
 '1998-03-19 14:15:00',
 'In the old village school every pupil had a slate. A boy who had spoiled his with a blot of ink and a rude word waited to be punished. The teacher took the slate, wiped it with her own handkerchief, and gave it back clean.

He said, sixty years later, that it was the first time he had understood the word grace. He had deserved the cane; he got a clean slate.',
 1045,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(46,
 'Courage, Conviction',
 'Daniel 3:16-18',
 NULL,
 'Running Notes',
 'The Referee Who Would Not Look Away',
 'Peter Vance',
 '49',
 '2003',
 'Morvane Vol. 3',
 NULL,
 '2003-09-20 15:22:00',
 '2003-09-20 15:22:00',
 'In a cup final a young referee saw the home captain handle the ball in the area. The crowd was hostile and the captain was a local hero. He gave the penalty.

He was booed from the ground and needed a police escort to his car. Years later he said, "I would rather be booed for the truth than cheered for a lie."',
 1046,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(47,
 'Tradition, Passing on faith',
 '2 Timothy 1:5',
 NULL,
 'Family papers',
 'Grandmother''s Recipe Card',
 'Joan Pritchard',
 NULL,
 '2004',
 'Personal',
 NULL,
 '2009-04-21 16:29:00',
 '2009-04-21 16:29:00',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
Among my grandmother''s recipe cards is one for bread. In the margin, in pencil, she wrote the verse she said over the dough each week, and underneath it: "For Joan, when she is old enough to bake."\par
{\b Faith is handed on the way recipes are: by someone who has used it, writing it down for someone they love.}\par
}',
 1000047,
 NULL,
 NULL,
 NULL,
 NULL,
 5);

INSERT INTO Illustrations (Number, Topics, Text, [Hard copy], Source, Title, Author, Page, Date, Typist, [Date used], Entered, [Last Modified], Illustration, MorvaneID, Typist2, Mod_illust, Replaced, do_not_update, Rating) VALUES
(48,
 'Joy, Kindness',
 'Proverbs 15:13',
 NULL,
 'Own observation',
 'The Parking Attendant''s Smile',
 'Joan Pritchard',
 NULL,
 '2005',
 'Personal',
 NULL,
 '2009-04-22 09:36:00',
 '2010-01-22 16:40:00',
 'The attendant at the hospital car park greets every driver by saying "Good morning, you''re doing well" - even at night, even to people who are clearly not doing well at all. Several nurses say he is the best medicine in the building.

A cheerful face costs nothing, and on a hard day it may be the only good thing someone sees.',
 1000048,
 NULL,
 NULL,
 NULL,
 NULL,
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(1,
 101,
 'Rev. Daniel Okafor',
 NULL,
 1,
 43,
 6,
 35,
 6,
 40,
 'John 6:35-40',
 'Exodus 16:4; Isaiah 55:1-2',
 'The I Am Sayings',
 'I Am the Bread of Life',
 'Bread of life, Hunger, Satisfaction',
 '2004-01-11 00:00:00',
 'St Columba''s, Morning',
 'The crowd that followed Jesus across the lake had eaten bread the day before and wanted more. Jesus did not scold them for being hungry. He told them they were hungry for the wrong thing.

Bread keeps us alive for a day. The bread of life keeps us for ever. Manna in the wilderness had to be gathered every morning; it would not keep. What Christ gives does not go stale.

So the question this morning is not whether we are hungry. We all are. The question is what we are feeding on.',
 '2005-02-02 00:00:00',
 5001,
 '2005-02-02 11:11:00',
 NULL,
 'Morvane Sermons 1',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(2,
 102,
 'Rev. Daniel Okafor',
 NULL,
 1,
 43,
 8,
 12,
 8,
 12,
 'John 8:12',
 'Isaiah 9:2; 1 John 1:5-7',
 'The I Am Sayings',
 'I Am the Light of the World',
 'Light, Darkness, Following',
 '2004-01-18 00:00:00',
 'St Columba''s, Morning',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
Jesus spoke these words in the temple courts during the Feast of Tabernacles, when great lamps were lit and the whole city glowed.\par
{\b Three things about light:} it shows us where we are, it shows us where to go, and it makes things grow.\par
{\i Whoever follows me will never walk in darkness.} Notice the promise is for those who follow, not for those who admire the light from a distance.\par
}',
 '2005-03-03 00:00:00',
 5002,
 '2005-03-03 12:22:00',
 NULL,
 'Morvane Sermons 1',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(3,
 103,
 'Rev. Daniel Okafor',
 'Outline only; full text lost',
 2,
 43,
 10,
 11,
 10,
 18,
 'John 10:11-18',
 'Psalm 23; Ezekiel 34:11-16',
 'The I Am Sayings',
 'I Am the Good Shepherd',
 'Shepherd, Sacrifice, Knowing God',
 '2004-01-25 00:00:00',
 'St Columba''s, Evening',
 '1. The good shepherd lays down his life (v. 11) - contrast the hired hand who runs.

2. The good shepherd knows his sheep (v. 14) - not a flock, but names.

3. The good shepherd has other sheep (v. 16) - the fold is wider than we think.

Application: Who do you run to when the wolf comes?',
 '2005-04-04 00:00:00',
 5003,
 '2005-04-04 13:33:00',
 NULL,
 'Morvane Sermons 1',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(4,
 104,
 'Rev. Daniel Okafor',
 NULL,
 1,
 43,
 15,
 1,
 15,
 8,
 'John 15:1-8',
 'Isaiah 5:1-7',
 'The I Am Sayings',
 'I Am the True Vine',
 'Abiding, Fruitfulness, Pruning',
 '2004-02-01 00:00:00',
 'St Columba''s, Morning',
 'A branch does not strain to produce grapes. It simply stays joined to the vine, and the fruit comes. Jesus says the same of us: remain in me.

Abiding is not passive. It is the daily choice to stay near, to listen to his words, to obey his commands. And the Father, the gardener, prunes every branch that bears fruit so that it will bear more. Pruning hurts, but it is a sign of his attention, not his absence.',
 '2005-05-05 00:00:00',
 5004,
 '2005-05-05 14:44:00',
 NULL,
 'Morvane Sermons 1',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(5,
 201,
 'Pastor Helen Marsh',
 NULL,
 1,
 19,
 42,
 1,
 42,
 11,
 'Psalm 42:1-11',
 'Psalm 43',
 'Psalms for the Weary',
 'When the Night Is Long',
 'Depression, Longing, Hope',
 '2005-09-04 00:00:00',
 'Eastgate Baptist',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
The psalmist talks to himself: {\i Why, my soul, are you downcast?} He does not pretend all is well. He remembers better days, he names his tears, and then he speaks hope to his own heart.\par
{\b Put your hope in God, for I will yet praise him.} The word is {\i yet}. Not now, perhaps. But yet.\par
}',
 '2006-06-06 00:00:00',
 5005,
 '2006-06-06 15:55:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(6,
 202,
 'Pastor Helen Marsh',
 NULL,
 1,
 19,
 23,
 1,
 23,
 6,
 'Psalm 23:1-6',
 'John 10:11',
 'Psalms for the Weary',
 'The Lord Is My Shepherd',
 'Provision, Comfort, Presence',
 '2005-09-11 00:00:00',
 'Eastgate Baptist',
 'Most of us learned this psalm as children and many of us will hear it at our funerals. In between, we need it most of all.

The psalm moves from talking about God - he makes me lie down, he leads me - to talking to him: you are with me. In the darkest valley the language changes. We no longer describe the shepherd. We speak to him.',
 '2006-07-07 00:00:00',
 5006,
 '2006-07-07 10:06:00',
 'Used at Mum''s funeral',
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(7,
 203,
 'Pastor Helen Marsh',
 NULL,
 2,
 19,
 130,
 1,
 130,
 8,
 'Psalm 130:1-8',
 'Lamentations 3:22-26',
 'Psalms for the Weary',
 'Out of the Depths',
 'Forgiveness, Waiting, Redemption',
 '2005-09-18 00:00:00',
 'Eastgate Baptist',
 '1. A cry from the depths (vv. 1-2)

2. A confession: if you kept a record of sins, who could stand? (vv. 3-4)

3. A watchman''s waiting (vv. 5-6)

4. A call to the whole people: full redemption (vv. 7-8)',
 '2006-08-08 00:00:00',
 5007,
 '2006-08-08 11:17:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(8,
 301,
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
 'Grace and Peace to You',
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

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(9,
 302,
 'Rev. Simon Achterberg',
 NULL,
 1,
 47,
 12,
 7,
 12,
 10,
 '2 Corinthians 12:7-10',
 'Isaiah 40:28-31',
 'Letters to Young Churches',
 'Strength in Weakness',
 'Weakness, Suffering, Sufficiency',
 '2006-03-12 00:00:00',
 'Riverside Free Church',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
Paul asked three times for the thorn to be taken away. It was not. Instead he heard: {\b My grace is sufficient for you, for my power is made perfect in weakness.}\par
We want our weaknesses removed so that we can serve God better. God sometimes leaves them so that we will lean on him more.\par
}',
 '2007-10-10 00:00:00',
 5009,
 '2007-10-10 13:39:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(10,
 303,
 'Rev. Simon Achterberg',
 NULL,
 1,
 50,
 1,
 12,
 1,
 26,
 'Philippians 1:12-26',
 'Acts 16:22-34',
 'Letters to Young Churches',
 'Joy in Chains',
 'Joy, Imprisonment, Gospel advance',
 '2006-03-19 00:00:00',
 'Riverside Free Church',
 'Paul writes from prison, chained to a guard, and the word that keeps coming up is joy. Not because his circumstances are good, but because the gospel is advancing through them: the whole palace guard has heard why he is there.

For to me, to live is Christ and to die is gain. A man who can say that cannot be threatened by chains.',
 '2007-11-11 00:00:00',
 5010,
 '2007-11-11 14:50:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(11,
 304,
 'Rev. Simon Achterberg',
 'Outline',
 2,
 51,
 2,
 6,
 2,
 7,
 'Colossians 2:6-7',
 'Psalm 1:1-3; Jeremiah 17:7-8',
 'Letters to Young Churches',
 'Rooted and Built Up',
 'Growth, Stability, Thankfulness',
 '2006-03-26 00:00:00',
 'Riverside Free Church',
 '1. Received - the start of the Christian life is receiving Christ as Lord

2. Rooted - a tree image: depth before height

3. Built up - a building image: one course of stone at a time

4. Overflowing with thankfulness - the sign of health',
 '2007-12-12 00:00:00',
 5011,
 '2007-12-12 15:01:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(12,
 401,
 'Dr. Ruth Calloway',
 NULL,
 1,
 23,
 9,
 2,
 9,
 7,
 'Isaiah 9:2-7',
 'Matthew 4:12-17',
 'Advent 2005',
 'Waiting for the Promise',
 'Advent, Promise, Messiah',
 '2005-11-27 00:00:00',
 'Holy Trinity, Parish Communion',
 'Isaiah spoke these words to a people who had walked in darkness for a long time. The promise was given centuries before it was kept. Advent is the season of learning to wait for a God who keeps his word on his own timetable.

For to us a child is born. The answer to the darkness of nations is not an army or a policy but a baby.',
 '2006-01-13 00:00:00',
 5012,
 '2006-01-13 10:12:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(13,
 402,
 'Dr. Ruth Calloway',
 NULL,
 1,
 42,
 1,
 46,
 1,
 55,
 'Luke 1:46-55',
 '1 Samuel 2:1-10',
 'Advent 2005',
 'The Magnificat',
 'Mary, Praise, Reversal',
 '2005-12-04 00:00:00',
 'Holy Trinity, Parish Communion',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
Mary''s song is the song of a teenage girl from a small town who has just been told the most astonishing news in history. And she sings about politics: the proud scattered, rulers brought down, the hungry filled.\par
{\i He has lifted up the humble.} The coming of Christ turns the world''s order upside down, and Mary sees it from the very beginning.\par
}',
 '2006-02-14 00:00:00',
 5013,
 '2006-02-14 11:23:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(14,
 403,
 'Dr. Ruth Calloway',
 NULL,
 1,
 42,
 2,
 8,
 2,
 20,
 'Luke 2:8-20',
 'Micah 5:2-5',
 'Advent 2005',
 'Good News of Great Joy',
 'Christmas, Shepherds, Joy',
 '2005-12-24 00:00:00',
 'Holy Trinity, Midnight',
 'The first people to hear the news were shepherds on a night shift, men whose word was not accepted in court. God chose them as the first witnesses.

The good news is for all the people. If it reached the shepherds in the field, it can reach anyone in this church tonight.',
 '2006-03-15 00:00:00',
 5014,
 '2006-03-15 12:34:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(15,
 501,
 'Pastor James Whitfield',
 NULL,
 1,
 40,
 13,
 1,
 13,
 23,
 'Matthew 13:1-23',
 'Isaiah 55:10-11',
 'Parables of the Kingdom',
 'The Sower and the Soils',
 'Hearing, Response, Fruitfulness',
 '2007-06-03 00:00:00',
 'Grange Road Methodist',
 'The farmer in the parable is remarkably generous with his seed. He throws it on the path, on the rock, among the thorns. He does not pre-judge the soil.

The parable is told to ask each hearer: what kind of soil am I this morning? Hard from years of hearing without doing? Shallow, eager but quick to wilt? Crowded by worries? Or ready?',
 '2008-04-16 00:00:00',
 5015,
 '2008-04-16 13:45:00',
 NULL,
 'Morvane Sermons 3',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(16,
 502,
 'Pastor James Whitfield',
 'Outline',
 2,
 40,
 13,
 31,
 13,
 32,
 'Matthew 13:31-32',
 'Ezekiel 17:22-24',
 'Parables of the Kingdom',
 'The Mustard Seed',
 'Small beginnings, Growth, Kingdom',
 '2007-06-10 00:00:00',
 'Grange Road Methodist',
 '1. The smallest of seeds - God starts small

2. The largest of garden plants - God finishes big

3. Birds in its branches - the kingdom gives shelter to others

Close: do not despise the day of small things (Zechariah 4:10).',
 '2008-05-17 00:00:00',
 5016,
 '2008-05-17 14:56:00',
 NULL,
 'Morvane Sermons 3',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(17,
 503,
 'Pastor James Whitfield',
 NULL,
 1,
 42,
 15,
 11,
 15,
 32,
 'Luke 15:11-32',
 'Psalm 103:8-13',
 'Parables of the Kingdom',
 'The Lost Son and the Waiting Father',
 'Repentance, Grace, Homecoming',
 '2007-06-17 00:00:00',
 'Grange Road Methodist',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
The younger son rehearsed his speech all the way home. He never got to finish it. {\i While he was still a long way off, his father saw him.}\par
{\b The father ran.} In that culture an old man did not run. He ran anyway, because grace does not wait for the speech to be finished.\par
And the elder brother, who never left home, is the one left standing outside the party.\par
}',
 '2008-06-18 00:00:00',
 5017,
 '2008-06-18 15:07:00',
 'Preach again at harvest',
 'Morvane Sermons 3',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(18,
 601,
 'Rev. Simon Achterberg',
 NULL,
 1,
 16,
 2,
 11,
 2,
 20,
 'Nehemiah 2:11-20',
 'Haggai 1:2-8',
 NULL,
 'Rebuilding the Walls',
 'Leadership, Vision, Rebuilding',
 '2006-09-10 00:00:00',
 'Riverside Free Church',
 'Nehemiah went out at night to inspect the walls before he told anyone what he planned. He looked honestly at the ruins first.

Then he said, Let us rise up and build. Not "you", but "us". The work of God is rebuilt by people who are willing to stand beside one another on the wall.',
 '2007-07-19 00:00:00',
 0,
 '2007-07-19 10:18:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(19,
 602,
 'Pastor Helen Marsh',
 NULL,
 1,
 32,
 1,
 1,
 1,
 17,
 'Jonah 1:1-17',
 'Psalm 139:7-12',
 NULL,
 'Jonah Runs the Other Way',
 'Disobedience, Running from God, Mercy',
 '2006-10-15 00:00:00',
 'Eastgate Baptist',
 'God said go east to Nineveh. Jonah bought a ticket west to Tarshish - as far in the other direction as ships sailed.

He paid the fare. Running from God always costs us something. But the story is not finally about Jonah''s running. It is about a God who follows, through storm and sea and the belly of a fish, because he will not let go.',
 '2007-08-20 00:00:00',
 NULL,
 '2007-08-20 11:29:00',
 NULL,
 'Morvane Sermons 2',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(20,
 603,
 'Dr. Ruth Calloway',
 NULL,
 1,
 59,
 2,
 14,
 2,
 26,
 'James 2:14-26',
 'Ephesians 2:8-10',
 NULL,
 'Faith That Works',
 'Faith, Works, Practical love',
 '2007-02-11 00:00:00',
 'Holy Trinity, Parish Communion',
 'James is not arguing with Paul. Paul says we are saved by faith and not by works; James says that faith which never works is not really faith at all.

If a brother or sister is without clothes and daily food, and you say, Go in peace, keep warm - what good is it? A faith that only speaks is a faith that has not yet understood what it believes.',
 '2008-09-21 00:00:00',
 5020,
 '2008-09-21 12:40:00',
 NULL,
 'Morvane Sermons 3',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(21,
 701,
 'Joan Pritchard',
 NULL,
 2,
 60,
 1,
 3,
 1,
 9,
 '1 Peter 1:3-9',
 'Romans 8:18-25',
 NULL,
 'A Living Hope',
 'Hope, Resurrection, Trials',
 '2008-04-06 00:00:00',
 'Home group',
 'Notes for home group:

1. Born again into a living hope - through the resurrection (v. 3)

2. An inheritance that cannot perish, spoil or fade (v. 4)

3. Trials that prove faith genuine, like gold in the fire (vv. 6-7)

Questions: Where have we seen hope that is alive rather than wishful?',
 '2009-10-22 00:00:00',
 1000021,
 '2009-10-22 13:51:00',
 NULL,
 'Personal',
 NULL);

INSERT INTO Sermons (SermAuto, SermonID, Preacher, Note, Type, BibleBook, BeginChapter, BeginVerse, EndChapter, EndVerse, [Main Text], [Secondary text], Series, Title, KeyIdeas, DatePreached, Location, Sermon, [Date entered], [Morv-serm-ID], Last_modified, Personal_note, Typist, Do_not_update) VALUES
(22,
 702,
 'Joan Pritchard',
 NULL,
 1,
 62,
 4,
 7,
 4,
 21,
 '1 John 4:7-21',
 'John 13:34-35',
 NULL,
 'Love One Another',
 'Love, God is love, Fear',
 '2008-05-18 00:00:00',
 'Women''s fellowship',
 '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20
John repeats himself on purpose. {\i Dear friends, let us love one another, for love comes from God.}\par
{\b We love because he first loved us.} Our love is never the starting point; it is always an answer.\par
Perfect love drives out fear: a child who knows she is loved is not afraid to come home.\par
}',
 '2009-11-23 00:00:00',
 1000022,
 '2009-11-23 14:02:00',
 NULL,
 'Personal',
 NULL);

-- One topic row per distinct, trimmed name of the comma-separated Topics lists.
INSERT INTO tblIllTopics (Name)
SELECT DISTINCT piece COLLATE NOCASE FROM (
    WITH RECURSIVE split(piece, rest) AS (
        SELECT NULL, Topics || ',' FROM Illustrations WHERE Topics IS NOT NULL
        UNION ALL
        SELECT trim(substr(rest, 1, instr(rest, ',') - 1)), substr(rest, instr(rest, ',') + 1)
        FROM split WHERE rest <> ''
    )
    SELECT piece FROM split WHERE piece <> ''
)
ORDER BY 1;

COMMIT;
