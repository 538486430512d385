      * ORDERS: one order of a shop a record, 61 bytes, as
      * write_orders.cob writes them: text, a zoned quantity, packed
      * and binary amounts, a table of three order lines.
       01  ORDER-REC.
           05  ORDER-ID            PIC X(6).
           05  ORDER-TYPE          PIC X.
               88  ORDER-NEW       VALUE 'N'.
               88  ORDER-RETURN    VALUE 'R'.
           05  CUSTOMER            PIC X(12).
           05  QUANTITY            PIC S9(5).
           05  PRICE               PIC S9(7)V99 COMP-3.
           05  ITEM-COUNT          PIC 9(4) COMP.
           05  WEIGHT-KG           PIC S9(3)V9(3) COMP.
           05  ORDER-LINE OCCURS 3 TIMES.
               10  LINE-SKU        PIC X(4).
               10  LINE-AMOUNT     PIC S9(5)V99 COMP-3.
           05  FILLER              PIC X(2).
