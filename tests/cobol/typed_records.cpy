      * A run of a batch: a header, details and a trailer, 17 bytes,
      * told apart by REC-KIND.
       01  TYPED-REC.
           05  REC-KIND            PIC X.
           05  HEADER-PART.
               10  H-RUN-DATE      PIC 9(8).
               10  H-SOURCE        PIC X(8).
           05  DETAIL-PART REDEFINES HEADER-PART.
               10  D-ACCOUNT       PIC X(6).
               10  D-AMOUNT        PIC S9(7)V99 COMP-3.
               10  D-COUNT         PIC 9(4) COMP.
               10  FILLER          PIC X(3).
           05  TRAILER-PART REDEFINES HEADER-PART.
               10  T-RECORDS       PIC 9(6).
               10  T-TOTAL         PIC S9(9)V99 COMP-3.
               10  FILLER          PIC X(4).
