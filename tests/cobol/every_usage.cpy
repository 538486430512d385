      * One item of every USAGE, signed and unsigned, with V and P, from
      * 1 to 37 digits: the record the COBOL oracle writes and recpad reads.
       01  OUT-REC.
           05  T-TEXT         PIC X(7).
           05  T-ALPHA        PIC A(4).
           05  Z-U1           PIC 9.
           05  Z-S5V2         PIC S9(5)V99.
           05  Z-S18          PIC S9(18).
           05  Z-S37          PIC S9(37).
           05  Z-LEAD         PIC S9(4) SIGN LEADING.
           05  Z-LSEP         PIC S9(4)V9 SIGN LEADING SEPARATE.
           05  Z-TSEP         PIC S9(3) SIGN IS TRAILING SEPARATE.
           05  Z-P            PIC 9(3)PP.
           05  Z-VP           PIC SVPP9(3).
           05  P-U1           PIC 9 COMP-3.
           05  P-S9V2         PIC S9(9)V99 COMP-3.
           05  P-S18          PIC S9(18) PACKED-DECIMAL.
           05  P-U19          PIC 9(19) COMP-3.
           05  P-S37          PIC S9(37) COMP-3.
           05  P-SV5          PIC SV9(5) COMP-3.
           05  P-PP           PIC S9(3)PP COMP-3.
           05  B-S4           PIC S9(4) COMP.
           05  B-U4           PIC 9(4) COMP.
           05  B-S7V2         PIC S9(7)V99 BINARY.
           05  B-U18          PIC 9(18) COMP-4.
           05  B-S18          PIC S9(18) COMPUTATIONAL.
           05  B-SYNC         PIC S9(8) COMP SYNC.
           05  N-S4           PIC S9(4) COMP-5.
           05  N-U9           PIC 9(9) COMP-5.
           05  N-S14V4        PIC S9(14)V9(4) COMP-5.
           05  F-1            COMP-1.
           05  F-2            COMP-2 SYNC.
           05  TBL OCCURS 3 TIMES.
               10  TBL-X      PIC X(2).
               10  TBL-N      PIC S9(3) COMP-3.
