      * The bench's 64-byte records read as a copybook, for bench/run
      * --layout: the cursor's first columns lie in a packed field.
       01  BENCH-REC.
           05  B-AMOUNT   PIC S9(9)V99 COMP-3.
               88  B-NONE VALUE ZERO.
           05  B-QTY      PIC S9(5).
           05  B-COUNT    PIC 9(4) COMP.
           05  B-TAG      PIC X OCCURS 3 TIMES.
           05  B-KEY      PIC X(8).
           05  B-NAME     PIC X(40).
