      * Writes typed.dat: a header, 20 details of amounts N * 12.34
      * - 100 and counts N * 7, and a trailer with their count and sum.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITE-TYPED.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT OUT-FILE ASSIGN TO "typed.dat"
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  OUT-FILE.
           COPY "typed_records.cpy".
       WORKING-STORAGE SECTION.
       01  N                   PIC 99.
       01  SUM-AMOUNT          PIC S9(9)V99 VALUE 0.
       PROCEDURE DIVISION.
           OPEN OUTPUT OUT-FILE
           MOVE SPACES TO TYPED-REC
           MOVE "H" TO REC-KIND
           MOVE 20240523 TO H-RUN-DATE
           MOVE "BRANCH1" TO H-SOURCE
           WRITE TYPED-REC
           PERFORM VARYING N FROM 1 BY 1 UNTIL N > 20
               MOVE SPACES TO TYPED-REC
               MOVE "D" TO REC-KIND
               MOVE "ACC" TO D-ACCOUNT
               MOVE N TO D-ACCOUNT(4:2)
               COMPUTE D-AMOUNT = N * 12.34 - 100
               COMPUTE D-COUNT = N * 7
               ADD D-AMOUNT TO SUM-AMOUNT
               WRITE TYPED-REC
           END-PERFORM
           MOVE SPACES TO TYPED-REC
           MOVE "T" TO REC-KIND
           MOVE 20 TO T-RECORDS
           MOVE SUM-AMOUNT TO T-TOTAL
           WRITE TYPED-REC
           CLOSE OUT-FILE
           STOP RUN.
