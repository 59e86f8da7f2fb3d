-- Company funds: the accounts a sponsoring company keeps for a patient, each
-- with what it allocated. A fund account covers every department when its
-- RevenueID is empty, else that department's charges only. DrawOrder is the
-- order in which charges draw on the accounts after the registered one (the
-- account a company registration names, tbParsCompany.AccountNum). What an
-- account has paid is the sum of its tbCompanyPayment lines (SeqNum).
CREATE TABLE tbPDAFAccount (
    HospNum TEXT COLLATE RADCI NOT NULL,
    SeqNum TEXT COLLATE RADCI NOT NULL,
    AccountNum TEXT COLLATE RADCI NOT NULL,
    CompanyID TEXT COLLATE RADCI NOT NULL,
    AllocatedFund MONEY NOT NULL DEFAULT 0,
    RevenueID TEXT COLLATE RADCI DEFAULT '',
    DrawOrder INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (HospNum, SeqNum)
);
CREATE INDEX ixPDAFAccountNum ON tbPDAFAccount(HospNum, AccountNum);
CREATE INDEX ixCompanyPaymentSeq ON tbCompanyPayment(HospNum, SeqNum);
CREATE INDEX ixCompanyPaymentStay ON tbCompanyPayment(IDNum, RevenueID);
-- What the fund has paid of a company registration, as of its last posting.
ALTER TABLE tbParsCompany ADD COLUMN FundPaid MONEY;
ALTER TABLE tbParsCompany ADD COLUMN LastPosted DATETIME COLLATE RADDATE;
