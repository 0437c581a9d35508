C     TEXT UTILITIES OF A PRE-1990 PACKAGE: WORD SPLITTING WITH INDEX,
C     UPPER CASE THROUGH ICHAR/CHAR, CENTERING INTO A CHARACTER*(*)
C     DUMMY, A CHARACTER FUNCTION OF ASSUMED LENGTH, NUMBERS FORMATTED
C     INTO INTERNAL FILES, AND LEXICAL COMPARISONS.
      PROGRAM TEXTU
      CHARACTER*60 LINE
      CHARACTER*12 WORDS(10), PADDED
      CHARACTER*20 BOX
      CHARACTER*5 UPCASE
      CHARACTER*16 NUMSTR
      INTEGER NW, I, LNB
      EXTERNAL UPCASE, LNB
      LINE = '  the quick  brown fox jumps over   the lazy dog '
      CALL SPLIT(LINE, WORDS, 10, NW)
      WRITE (6, 900) NW, (WORDS(I)(1:LNB(WORDS(I))), I = 1, NW)
      DO 10 I = 1, NW
         PADDED = WORDS(I)
         CALL UPPER(PADDED)
         WORDS(I) = PADDED
   10 CONTINUE
      WRITE (6, 901) (WORDS(I)(1:LNB(WORDS(I))), I = 1, NW)
      CALL CENTER('TITLE', BOX)
      WRITE (6, 902) BOX
      CALL CENTER('A LONGER HEADING THAN FITS', BOX)
      WRITE (6, 902) BOX
      CALL CENTER('EVEN', BOX(1:9))
      WRITE (6, 902) BOX
      WRITE (6, 903) UPCASE('mixed'), UPCASE('ab')
      CALL FMTNUM(3.14159, 3, NUMSTR)
      WRITE (6, 904) NUMSTR(1:LNB(NUMSTR))
      CALL FMTNUM(-2.5E-3, 6, NUMSTR)
      WRITE (6, 904) NUMSTR(1:LNB(NUMSTR))
      CALL FMTNUM(12345.0, 0, NUMSTR)
      WRITE (6, 904) NUMSTR(1:LNB(NUMSTR))
      WRITE (6, 905) LGT('APPLE', 'APPLE PIE'), LGE('B', 'ABC'),
     1     'APPLE' .EQ. 'APPLE   ', INDEX('BANANA', 'NAN'),
     2     INDEX('BANANA', 'X'), LEN('HOLLERITH')
      CALL HOLPR(12HHOLLERITH OK, 12)
      STOP
  900 FORMAT (1X, I2, ' WORDS: ', 10(A, :, '/'))
  901 FORMAT (1X, 'UPPER:   ', 10(A, :, '/'))
  902 FORMAT (1X, '[', A, ']')
  903 FORMAT (1X, 'UPCASE ', A, 1X, A, '|')
  904 FORMAT (1X, 'NUMBER <', A, '>')
  905 FORMAT (1X, 3L2, 3I4)
      END
C
      SUBROUTINE SPLIT(S, W, MAXW, NW)
      CHARACTER*(*) S, W(*)
      INTEGER MAXW, NW, I, J
      NW = 0
      I = 1
   10 IF (I .GT. LEN(S)) RETURN
      IF (S(I:I) .EQ. ' ') THEN
         I = I + 1
         GO TO 10
      END IF
      J = INDEX(S(I:), ' ')
      IF (J .EQ. 0) J = LEN(S) - I + 2
      NW = NW + 1
      W(NW) = S(I:I+J-2)
      I = I + J
      IF (NW .LT. MAXW) GO TO 10
      RETURN
      END
C
      SUBROUTINE UPPER(S)
      CHARACTER*(*) S
      INTEGER I, K
      DO 10 I = 1, LEN(S)
         K = ICHAR(S(I:I))
         IF (K .GE. ICHAR('a') .AND. K .LE. ICHAR('z'))
     1      S(I:I) = CHAR(K - ICHAR('a') + ICHAR('A'))
   10 CONTINUE
      RETURN
      END
C
      CHARACTER*(*) FUNCTION UPCASE(S)
      CHARACTER*(*) S
      UPCASE = S
      CALL UPPER(UPCASE)
      RETURN
      END
C
      SUBROUTINE CENTER(S, BOX)
      CHARACTER*(*) S, BOX
      INTEGER N, M, K
      N = LEN(S)
      M = LEN(BOX)
      BOX = ' '
      IF (N .GE. M) THEN
         BOX = S(1:M)
      ELSE
         K = (M - N)/2
         BOX(K+1:K+N) = S
      END IF
      RETURN
      END
C
      INTEGER FUNCTION LNB(S)
C     POSITION OF THE LAST NONBLANK CHARACTER (AT LEAST 1)
      CHARACTER*(*) S
      DO 10 LNB = LEN(S), 2, -1
         IF (S(LNB:LNB) .NE. ' ') RETURN
   10 CONTINUE
      LNB = 1
      RETURN
      END
C
      SUBROUTINE FMTNUM(X, ND, S)
C     X WITH ND DECIMALS, LEFT-ADJUSTED, BUILT WITH A RUN-TIME FORMAT
      REAL X
      INTEGER ND, K
      CHARACTER*(*) S
      CHARACTER*12 FMT
      CHARACTER*16 T
      WRITE (FMT, 900) ND
      WRITE (T, FMT) X
      DO 10 K = 1, LEN(T)
         IF (T(K:K) .NE. ' ') GO TO 20
   10 CONTINUE
   20 S = T(K:)
      RETURN
  900 FORMAT ('(F16.', I1, ')')
      END
C
      SUBROUTINE HOLPR(H, N)
      INTEGER N
      CHARACTER*(*) H
      WRITE (6, 900) H(1:N)
  900 FORMAT (1X, 'HOLLERITH ARGUMENT: ', A)
      RETURN
      END
