      * The bench's record: a key and four packed amounts, 27 bytes.
       01  BENCH-REC.
           05  KEY-ID         PIC X(7).
           05  AMT-1          PIC S9(7)V99 COMP-3.
           05  AMT-2          PIC S9(7)V99 COMP-3.
           05  AMT-3          PIC S9(7)V99 COMP-3.
           05  AMT-4          PIC S9(7)V99 COMP-3.
