-- The section of a fee-census row left without one: the section whose
-- request table holds the fee line's request (same stay, slip and doctor,
-- under a doctors' department), the slip's suffix telling apart the
-- sections that share one table (BILLING/720_fee_census_sections.sql).
UPDATE RADIOLOGY.tbRadDailyCensusPF
   SET SectionID = (SELECT MIN(v.RevenueID)
                      FROM (SELECT 'TBXRREQUEST' AS RequestTable, RefNum, IdNum, Code, RevenueID FROM RADIOLOGY.tbXRRequest
                            UNION ALL
                            SELECT 'TBCTREQUEST', RefNum, IdNum, Code, RevenueID FROM RADIOLOGY.tbCTRequest
                            UNION ALL
                            SELECT 'TBULREQUEST', RefNum, IdNum, Code, RevenueID FROM RADIOLOGY.tbULRequest
                            UNION ALL
                            SELECT 'TBMRIREQUEST', RefNum, IdNum, Code, RevenueID FROM RADIOLOGY.tbMRIRequest
                            UNION ALL
                            SELECT 'TBMAMMOMASTER', RefNum, IdNum, Code, RevenueID FROM RADIOLOGY.tbMammoMaster
                            UNION ALL
                            SELECT 'TBOBULREQUEST', RefNum, IdNum, Code, RevenueID FROM RADIOLOGY.tbOBULRequest
                            UNION ALL
                            SELECT 'TBNUCMASTER', RefNum, IdNum, Code, RevenueID FROM RADIOLOGY.tbNucMaster
                            UNION ALL
                            SELECT 'TBREQUESTMASTER', RefNum, IdNum, Code, RevenueID FROM RADIOLOGY.tbRequestMaster) q
                      JOIN (SELECT r.RevenueID, r.RefNumSuffix,
                                   CASE WHEN UPPER(TRIM(r.RequestTableName)) IN
                                             ('TBXRREQUEST', 'TBCTREQUEST', 'TBULREQUEST', 'TBMRIREQUEST',
                                              'TBMAMMOMASTER', 'TBOBULREQUEST', 'TBNUCMASTER')
                                        THEN UPPER(TRIM(r.RequestTableName)) ELSE 'TBREQUESTMASTER' END AS RequestTable
                              FROM RADIOLOGY.tbRadiologyRevenues r) v ON v.RequestTable = q.RequestTable
                     WHERE q.RefNum = tbRadDailyCensusPF.RefNum AND q.IdNum = tbRadDailyCensusPF.IDNum
                       AND q.Code = tbRadDailyCensusPF.DoctorID AND q.RevenueID IN ('MD', 'RS', 'SN', 'RD')
                       AND (NOT EXISTS (SELECT 1 FROM RADIOLOGY.tbRadiologyRevenues o
                                         WHERE o.RevenueID <> v.RevenueID
                                           AND CASE WHEN UPPER(TRIM(o.RequestTableName)) IN
                                                         ('TBXRREQUEST', 'TBCTREQUEST', 'TBULREQUEST', 'TBMRIREQUEST',
                                                          'TBMAMMOMASTER', 'TBOBULREQUEST', 'TBNUCMASTER')
                                                    THEN UPPER(TRIM(o.RequestTableName)) ELSE 'TBREQUESTMASTER' END
                                               = v.RequestTable)
                            OR (LENGTH(v.RefNumSuffix) > 0 AND LENGTH(tbRadDailyCensusPF.RefNum) > LENGTH(v.RefNumSuffix)
                                AND SUBSTR(tbRadDailyCensusPF.RefNum,
                                           LENGTH(tbRadDailyCensusPF.RefNum) - LENGTH(v.RefNumSuffix) + 1)
                                    = v.RefNumSuffix)))
 WHERE RevenueID IS NULL AND SectionID IS NULL;
UPDATE RADIOLOGY.tbRadDailyCensusPF SET RevenueID = SectionID WHERE RevenueID IS NULL AND SectionID IS NOT NULL;
