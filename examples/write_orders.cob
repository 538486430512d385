      * Writes orders.dat, the records of orders.cpy: twelve orders,
      * returns among them with negative amounts.
      *     cobc -x write_orders.cob && ./write_orders
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITE-ORDERS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ORDERS ASSIGN TO "orders.dat"
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  ORDERS.
           COPY "orders.cpy".
       WORKING-STORAGE SECTION.
       01  CUSTOMER-NAMES.
           05  FILLER PIC X(12) VALUE "TIMIKA".
           05  FILLER PIC X(12) VALUE "ADA LOVELACE".
           05  FILLER PIC X(12) VALUE "GRACE".
           05  FILLER PIC X(12) VALUE "KONRAD ZUSE".
       01  CUSTOMER-TABLE REDEFINES CUSTOMER-NAMES.
           05  CUSTOMER-NAME PIC X(12) OCCURS 4 TIMES.
       01  N                   PIC 9(4) COMP.
       01  K                   PIC 9(4) COMP.
       01  ORDER-NUMBER        PIC 9(6).
       01  LINE-DIGIT          PIC 9.
       PROCEDURE DIVISION.
           OPEN OUTPUT ORDERS
           PERFORM VARYING N FROM 1 BY 1 UNTIL N > 12
               MOVE SPACES TO ORDER-REC
               COMPUTE ORDER-NUMBER = 100000 + N * 17
               MOVE ORDER-NUMBER TO ORDER-ID
               COMPUTE K = FUNCTION MOD(N, 4) + 1
               MOVE CUSTOMER-NAME (K) TO CUSTOMER
               IF FUNCTION MOD(N, 5) = 0
                   MOVE "R" TO ORDER-TYPE
                   COMPUTE QUANTITY = 0 - N
               ELSE
                   MOVE "N" TO ORDER-TYPE
                   COMPUTE QUANTITY = N * 3
               END-IF
               COMPUTE PRICE = QUANTITY * 19.99
               COMPUTE ITEM-COUNT = N * 7
               COMPUTE WEIGHT-KG = QUANTITY * 0.125
               PERFORM VARYING K FROM 1 BY 1 UNTIL K > 3
                   MOVE "SKU" TO LINE-SKU (K)
                   MOVE K TO LINE-DIGIT
                   MOVE LINE-DIGIT TO LINE-SKU (K) (4:1)
                   COMPUTE LINE-AMOUNT (K) = PRICE / K
               END-PERFORM
               WRITE ORDER-REC
           END-PERFORM
           CLOSE ORDERS
           STOP RUN.
