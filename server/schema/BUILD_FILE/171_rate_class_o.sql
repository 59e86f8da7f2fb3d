-- Rate class O: one more room class, with its rate and HMO rate in every exam
-- master. The section masters also carry the exam's classification (films
-- are counted per exam of classification "A").
ALTER TABLE tbCoCTExam ADD COLUMN RateO FLOAT;
ALTER TABLE tbCoCTExam ADD COLUMN HMORateO FLOAT;
ALTER TABLE tbCoCTExam ADD COLUMN Classification TEXT COLLATE RADCI;
ALTER TABLE tbCoXrayExam ADD COLUMN RateO FLOAT;
ALTER TABLE tbCoXrayExam ADD COLUMN HMORateO FLOAT;
ALTER TABLE tbCoXrayExam ADD COLUMN Classification TEXT COLLATE RADCI;
ALTER TABLE tbCoUltraExam ADD COLUMN RateO FLOAT;
ALTER TABLE tbCoUltraExam ADD COLUMN HMORateO FLOAT;
ALTER TABLE tbCoUltraExam ADD COLUMN Classification TEXT COLLATE RADCI;
ALTER TABLE tbCoNucExam ADD COLUMN RateO FLOAT;
ALTER TABLE tbCoNucExam ADD COLUMN HMORateO FLOAT;
ALTER TABLE tbCoNucExam ADD COLUMN Classification TEXT COLLATE RADCI;
ALTER TABLE tbCoOtherRevenue ADD COLUMN RateO FLOAT;
ALTER TABLE tbCoOtherRevenue ADD COLUMN HMORateO FLOAT;
