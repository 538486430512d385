      * Writes records.dat: 1,000,000 records of records.cpy, keys
      * counting up, amounts positive and negative.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITE-RECORDS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT OUT-FILE ASSIGN TO "records.dat"
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  OUT-FILE.
           COPY "records.cpy".
       WORKING-STORAGE SECTION.
       01  N                  PIC 9(9) COMP-5.
       01  KEY-NUMBER         PIC 9(7).
       PROCEDURE DIVISION.
           OPEN OUTPUT OUT-FILE
           PERFORM VARYING N FROM 1 BY 1 UNTIL N > 1000000
               MOVE N TO KEY-NUMBER
               MOVE KEY-NUMBER TO KEY-ID
               COMPUTE AMT-1 = N / 100
               COMPUTE AMT-2 = 0 - N / 7
               COMPUTE AMT-3 = FUNCTION MOD(N, 9999999)
               COMPUTE AMT-4 = (500000 - N) * 3 / 100
               WRITE BENCH-REC
           END-PERFORM
           CLOSE OUT-FILE
           STOP RUN.
