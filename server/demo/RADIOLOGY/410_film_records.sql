-- The film records of today's DAYLO X-rays: Pedro's chest X-ray used one 8x10
-- and two 10x12 films, spoilt one 10x12 (the waste row of the daily reports),
-- is filed and was taken by technologist 4001 (Kevin O'Brien); Isabel's films and result
-- were released to her.
UPDATE tbRadioRequestDetails SET Film8 = '0' WHERE RequestNum = 'RD980001';
INSERT INTO tbRadioFilmRecord (RequestNum, WastageCause, Location, RadTechCode, RadTech, filmsusercode, filmsuser, XrayDate, RecordedBy) VALUES ('RD980001', 'PATIENT MOVED', 'F', '4001', 'O''BRIEN, KEVIN', '4001', 'O''BRIEN, KEVIN', substr(getdate(), 1, 10) || ' 00:11:00.000', '4001');
INSERT INTO tbRadioFilmRecord (RequestNum, Location, RadTechCode, RadTech, filmsusercode, filmsuser, RecordedBy, FilmsReleased, FilmsReceivedBy, FilmOnly, ResultOnly, FilmResult) VALUES ('RD980002', 'RR', '4001', 'O''BRIEN, KEVIN', '4001', 'O''BRIEN, KEVIN', '4001', substr(getdate(), 1, 10) || ' 00:40:00.000', 'ISABEL DAYLO', '0', '0', '1');
