C     A SECOND OLD-STYLE PROGRAM: ENTRY POINTS, ADJUSTABLE AND ASSUMED-
C     SIZE ARRAYS, EXTERNAL AND INTRINSIC ARGUMENTS, SHARED DO ENDS,
C     IMPLICIT TYPING, HOLLERITH DATA, SAVE AND PARAMETER.
      PROGRAM OLDTWO
      IMPLICIT DOUBLE PRECISION (D)
      PARAMETER (N = 4, M = 3)
      DIMENSION A(N, M), V(12)
      EXTERNAL TWICE
      INTRINSIC SQRT, ABS
      INTEGER IH(2)
      CHARACTER*12 WORD
      COMMON /CNT/ NCALL
      DATA IH /4HABCD, 4HEFGH/
      DQ(X) = DBLE(X) * 0.5D0
      DO 10 J = 1, M
      DO 10 I = 1, N
   10 A(I, J) = FLOAT(I) + 10.0 * FLOAT(J)
      CALL SHOW(A, N, M)
      DO 20 K = 1, 12
   20 V(K) = FLOAT(K * K)
      WRITE (6, 100) TOTAL(V, 12), TOTAL(V(5), 3)
  100 FORMAT (1X, 'TOTALS', 2F10.1)
      WRITE (6, 101) APPLY(TWICE, 3.5), APPLY(SQRT, 16.0),
     &               APPLY(ABS, -2.25)
  101 FORMAT (1X, 'APPLY', 3F8.3)
      CALL COUNTR(5)
      CALL COUNTR(7)
      CALL CREPT(K1)
      CALL CRESET
      CALL CREPT(K2)
      WRITE (6, 102) K1, K2, NCALL
  102 FORMAT (1X, 'COUNTER', 3I5)
      D1 = DQ(3.0)
      WRITE (6, 103) D1, DQ(1.0) + DQ(2.0)
  103 FORMAT (1X, 'DQ', 2F10.4)
      WRITE (6, 104) IH
  104 FORMAT (1X, 2A4)
      WORD = 'fortran'
      CALL UPCASE(WORD)
      WRITE (6, 105) WORD, LEN(WORD)
  105 FORMAT (1X, A, I4)
      KT = 0
      DO 30 I = 10, 1, -3
        KT = KT + I
   30 CONTINUE
      DO 31 I = 5, 1
        KT = KT + 1000
   31 CONTINUE
      WRITE (6, 106) KT, I
  106 FORMAT (1X, 'DOWN', 2I5)
      X = -1.5
   40 IF (X - 1.0) 41, 42, 42
   41 X = X + 0.75
      GO TO 40
   42 WRITE (6, 107) X
  107 FORMAT (1X, 'LOOP ENDS AT', F6.2)
      END

      SUBROUTINE SHOW(B, L, K)
      DIMENSION B(L, K)
      DO 5 I = 1, L
    5 WRITE (6, 200) (B(I, J), J = 1, K)
  200 FORMAT (1X, 3F7.1)
      WRITE (6, 201) B(L, K), B(1, 1)
  201 FORMAT (1X, 'CORNERS', 2F7.1)
      END

      FUNCTION TOTAL(W, NW)
      DIMENSION W(*)
      TOTAL = 0.0
      DO 7 I = 1, NW
    7 TOTAL = TOTAL + W(I)
      END

      FUNCTION APPLY(F, X)
      EXTERNAL F
      APPLY = F(X)
      END

      FUNCTION TWICE(X)
      TWICE = 2.0 * X
      END

      SUBROUTINE COUNTR(INC)
      COMMON /CNT/ NCALL
      SAVE ISUM
      DATA ISUM /0/
      ISUM = ISUM + INC
      NCALL = NCALL + 1
      RETURN
      ENTRY CREPT(IOUT)
      IOUT = ISUM
      NCALL = NCALL + 1
      RETURN
      ENTRY CRESET
      ISUM = -1
      NCALL = NCALL + 1
      END

      SUBROUTINE UPCASE(S)
      CHARACTER*(*) S
      DO 9 I = 1, LEN(S)
        IC = ICHAR(S(I:I))
        IF (IC .GE. ICHAR('a') .AND. IC .LE. ICHAR('z'))
     &      S(I:I) = CHAR(IC - 32)
    9 CONTINUE
      END

      BLOCK DATA ZEROS
      COMMON /CNT/ NCALL
      DATA NCALL /0/
      END
