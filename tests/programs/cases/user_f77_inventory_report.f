C     An inventory report the FORTRAN 77 way: a list-directed table read
C     to its end, names sorted with LLT, lines built by concatenation in
C     fixed buffers, a formatting unit with ENTRY points and SAVEd state,
C     internal WRITEs and statement functions.
      PROGRAM INVREP
      PARAMETER (MAXN = 20)
      CHARACTER*10 NAME(MAXN), TMP
      CHARACTER*60 LINE
      CHARACTER*12 MONEY
      INTEGER QTY(MAXN), IDX(MAXN), N, I, J, K, ITMP, NLOW
      REAL PRICE(MAXN), TOTAL, VALUE
      LOGICAL LOW
      VALUE(I) = QTY(I) * PRICE(I)
      LOW(I) = QTY(I) .LT. 5
      N = 0
   10 IF (N .GE. MAXN) GO TO 20
      READ(5, *, END=20) TMP, ITMP, X
      N = N + 1
      NAME(N) = TMP
      QTY(N) = ITMP
      PRICE(N) = X
      IDX(N) = N
      GO TO 10
   20 CONTINUE
C     insertion sort of the index by name
      DO 40 I = 2, N
         K = IDX(I)
         DO 30 J = I - 1, 1, -1
            IF (.NOT. LLT(NAME(K), NAME(IDX(J)))) GO TO 35
            IDX(J + 1) = IDX(J)
   30    CONTINUE
         J = 0
   35    IDX(J + 1) = K
   40 CONTINUE
      CALL HEADER('INVENTORY', N)
      TOTAL = 0.0
      NLOW = 0
      DO 50 I = 1, N
         K = IDX(I)
         TOTAL = TOTAL + VALUE(K)
         CALL FMTMON(VALUE(K), MONEY)
         LINE = ' '
         WRITE(LINE(1:4), '(I3,''.'')') I
         LINE(6:) = NAME(K)
         WRITE(LINE(17:22), '(I6)') QTY(K)
         LINE(24:) = MONEY
         IF (LOW(K)) THEN
            LINE(37:) = '<- reorder'
            NLOW = NLOW + 1
         END IF
         CALL EMIT(LINE)
   50 CONTINUE
      CALL FMTMON(TOTAL, MONEY)
      CALL EMIT('     ' // 'TOTAL' // '.............' // MONEY)
      WRITE(LINE, '(I2,A)') NLOW, ' ITEMS TO REORDER'
      CALL EMIT(LINE)
      CALL FOOTER
      END
C
      SUBROUTINE HEADER(TITLE, N)
      CHARACTER*(*) TITLE
      CHARACTER*(*) TEXT
      CHARACTER*60 RULE
      INTEGER NLINES
      SAVE NLINES
      RULE = ' '
      DO 10 I = 1, 40
   10 RULE(I:I) = '='
      NLINES = 0
      WRITE(6, '(1X,A)') RULE(1:40)
      WRITE(6, '(1X,A,A,I3,A)') TITLE, ' (', N, ' items)'
      WRITE(6, '(1X,A)') RULE(1:40)
      RETURN
      ENTRY EMIT(TEXT)
      NLINES = NLINES + 1
      L = LEN(TEXT)
   20 IF (L .GT. 1 .AND. TEXT(L:L) .EQ. ' ') THEN
         L = L - 1
         GO TO 20
      END IF
      WRITE(6, '(1X,A)') TEXT(1:L)
      RETURN
      ENTRY FOOTER
      WRITE(6, '(1X,A,I3,A)') '--', NLINES, ' lines'
      END
C
      SUBROUTINE FMTMON(V, S)
C     A money field with thousands separators: 12345.6 -> ' 12,345.60'
      CHARACTER*(*) S
      CHARACTER*14 RAW
      CHARACTER*1 C
      INTEGER NDIG, K, J
      WRITE(RAW, '(F14.2)') V
      S = ' '
      J = LEN(S)
      NDIG = 0
      DO 10 K = 14, 1, -1
         C = RAW(K:K)
         IF (C .EQ. ' ') GO TO 20
         IF (K .LE. 11 .AND. C .NE. '-') THEN
            IF (NDIG .GT. 0 .AND. MOD(NDIG, 3) .EQ. 0) THEN
               S(J:J) = ','
               J = J - 1
            END IF
            NDIG = NDIG + 1
         END IF
         S(J:J) = C
         J = J - 1
   10 CONTINUE
   20 RETURN
      END
