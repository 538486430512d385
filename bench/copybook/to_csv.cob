      * Reads records.dat and writes cobol.csv: the CSV recpad --csv
      * writes for records.cpy, header and all.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. TO-CSV.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO "records.dat"
               ORGANIZATION IS SEQUENTIAL.
           SELECT CSV-FILE ASSIGN TO "cobol.csv"
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  IN-FILE.
           COPY "records.cpy".
       FD  CSV-FILE.
       01  CSV-LINE           PIC X(80).
       WORKING-STORAGE SECTION.
       01  AT-END             PIC X VALUE "N".
       01  E-1                PIC -(8)9.99.
       01  E-2                PIC -(8)9.99.
       01  E-3                PIC -(8)9.99.
       01  E-4                PIC -(8)9.99.
       01  P                  PIC 9(4) COMP-5.
       PROCEDURE DIVISION.
           OPEN INPUT IN-FILE OUTPUT CSV-FILE
           MOVE "KEY-ID,AMT-1,AMT-2,AMT-3,AMT-4" TO CSV-LINE
           WRITE CSV-LINE
           PERFORM UNTIL AT-END = "Y"
               READ IN-FILE
                   AT END MOVE "Y" TO AT-END
                   NOT AT END PERFORM WRITE-ROW
               END-READ
           END-PERFORM
           CLOSE IN-FILE CSV-FILE
           STOP RUN.
       WRITE-ROW.
           MOVE AMT-1 TO E-1
           MOVE AMT-2 TO E-2
           MOVE AMT-3 TO E-3
           MOVE AMT-4 TO E-4
           MOVE SPACES TO CSV-LINE
           MOVE 1 TO P
           STRING FUNCTION TRIM(KEY-ID TRAILING) DELIMITED BY SIZE
                  "," FUNCTION TRIM(E-1) DELIMITED BY SIZE
                  "," FUNCTION TRIM(E-2) DELIMITED BY SIZE
                  "," FUNCTION TRIM(E-3) DELIMITED BY SIZE
                  "," FUNCTION TRIM(E-4) DELIMITED BY SIZE
                  INTO CSV-LINE WITH POINTER P
           END-STRING
           WRITE CSV-LINE.
