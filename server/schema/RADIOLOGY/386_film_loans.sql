-- Film loans: the films of a request (or of its patient's whole folder in
-- the section) lent to a borrower, and their return. The borrowed and
-- returned films reports list them; a loan is open while ReturnedDate is
-- null.
CREATE TABLE tbRadioFilmLoans (
    LoanID INTEGER PRIMARY KEY AUTOINCREMENT,
    RevenueID TEXT COLLATE RADCI,
    RequestNum TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    IDNum TEXT COLLATE RADCI,
    ByFolder TEXT COLLATE RADCI DEFAULT '0',
    BorrowerCode TEXT COLLATE RADCI,
    BorrowedBy TEXT COLLATE RADCI,
    Location TEXT COLLATE RADCI,
    BorrowedDate DATETIME COLLATE RADDATE,
    BorrowEncoder TEXT COLLATE RADCI,
    ReturnerCode TEXT COLLATE RADCI,
    ReturnedBy TEXT COLLATE RADCI,
    ReturnedDate DATETIME COLLATE RADDATE,
    ReturnEncoder TEXT COLLATE RADCI
);
CREATE INDEX ixFilmLoansSection ON tbRadioFilmLoans(RevenueID, ReturnedDate);
CREATE INDEX ixFilmLoansRequest ON tbRadioFilmLoans(RequestNum);
