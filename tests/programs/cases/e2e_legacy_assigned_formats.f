      PROGRAM OLDTHR
C     ASSIGNED FORMATS, DATA IMPLIED DO, CHARACTER EQUIVALENCE, ASSUMED-
C     LENGTH CHARACTER FUNCTIONS, CHARACTER STATEMENT FUNCTIONS
      INTEGER MAT(3, 4), I, J, IFMT, K, L
      CHARACTER*8 BUF
      CHARACTER*1 CH(8)
      CHARACTER*4 HALF(2)
      EQUIVALENCE (BUF, CH(1)), (BUF, HALF(1))
      CHARACTER*10 PAD, STRIP
      CHARACTER*3 S3, T3
      CHARACTER*6 CAT2
      LOGICAL SAME
      REAL TABLE(2, 3)
      DATA ((MAT(I, J), I = 1, 3), J = 1, 4) /1, 3*0, 2, 3*0, 3, 3*0/
      DATA ((TABLE(I, J), J = 1, 3), I = 1, 2) /1., 2., 3., 4., 5., 6./
      CAT2(S3, T3) = S3 // T3
      SAME(S3, T3) = S3 .EQ. T3
      WRITE (6, 90) ((MAT(I, J), J = 1, 4), I = 1, 3)
   90 FORMAT (1X, 4I3)
      WRITE (6, 91) TABLE
   91 FORMAT (1X, 6F5.1)
      ASSIGN 92 TO IFMT
      WRITE (6, IFMT) 'FIRST'
   92 FORMAT (1X, 'FORMAT 92: ', A)
      ASSIGN 93 TO IFMT
      WRITE (6, IFMT) 'SECOND'
   93 FORMAT (1X, 'FORMAT 93: ', A, '!')
      BUF = 'ABCDEFGH'
      WRITE (6, 94) CH(3), CH(8), HALF(2), HALF(1)
   94 FORMAT (1X, A1, A1, 1X, A4, 1X, A4)
      CH(1) = 'z'
      HALF(2) = 'wxyz'
      WRITE (6, 95) BUF
   95 FORMAT (1X, A8)
      WRITE (6, 96) PAD('ab'), STRIP('  cd  ')
   96 FORMAT (1X, '[', A, '][', A, ']')
      WRITE (6, 97) CAT2('abc', 'def'), SAME('xy', 'xy '), SAME('a','b')
   97 FORMAT (1X, A, 2L2)
      K = 2
      L = 0
   10 GO TO (11, 12, 13, 14) K * 2 - 3
      L = L + 1000
      GO TO 15
   11 L = L + 1
      K = K + 1
      GO TO 10
   12 L = L + 10
      GO TO 15
   13 L = L + 100
      K = K + 1
      GO TO 10
   14 L = L + 5000
   15 WRITE (6, 98) K, L
   98 FORMAT (1X, 'K L', 2I6)
      CALL TRIPLE(MAT, 12)
      WRITE (6, 90) ((MAT(I, J), J = 1, 4), I = 1, 3)
      END

      CHARACTER*(*) FUNCTION PAD(S)
      CHARACTER*(*) S
      PAD = S // '....'
      END

      CHARACTER*(*) FUNCTION STRIP(S)
      CHARACTER*(*) S
      INTEGER I, J
      I = 1
    1 IF (S(I:I) .NE. ' ' .OR. I .EQ. LEN(S)) GO TO 2
      I = I + 1
      GO TO 1
    2 J = LEN(S)
    3 IF (S(J:J) .NE. ' ' .OR. J .EQ. I) GO TO 4
      J = J - 1
      GO TO 3
    4 STRIP = '<' // S(I:J) // '>'
      END

      SUBROUTINE TRIPLE(M, N)
      INTEGER M(N)
      DO 5 I = 1, N, 2
        M(I) = M(I) * 3 + I
    5 CONTINUE
      END
