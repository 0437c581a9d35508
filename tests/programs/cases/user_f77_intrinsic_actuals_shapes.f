      PROGRAM ACTUAL
      INTRINSIC INDEX, LEN, MOD, ISIGN, ALOG10, CABS, NINT, DIM, DPROD
      EXTERNAL CHFN, I2FN, R1FN, CXFN, NINTR
      CHARACTER*80 LINE
      CHARACTER*(*) MSG
      PARAMETER (MSG = 'PARAMETER TEXT')
      CHARACTER*4 NAMES(3)
      INTEGER CNT
      COMPLEX*16 ZA, ZB
      DOUBLE COMPLEX ZC
      REAL*8 D1
      DATA NAMES(2)(1:2) /'XY'/, NAMES(1) /'ONE'/, NAMES(3) /'THRE'/
      DATA NAMES(2)(3:4) /'Z!'/
      LINE = 'THE QUICK BROWN FOX'
      CALL SCAN(LINE, 20, CNT)
      WRITE (*, *) 'SCAN', CNT
      CALL CHFN(INDEX, 'HAYSTACK', 'ST')
      CALL CHFN(INDEX, MSG, 'TEXT')
      CALL LFN(LEN, MSG)
      CALL I2FN(MOD, 17, 5)
      CALL I2FN(ISIGN, 17, -5)
      CALL R1FN(ALOG10, 1000.0)
      CALL CXFN(CABS, (3.0, 4.0))
      CALL R2FN(DIM, 5.0, 3.0)
      CALL D2FN(DPROD, 1.5, 2.0)
      WRITE (*, *) NAMES
      ZA = (1.0D0, 2.0D0)
      ZB = DCONJG(ZA) * ZA
      ZC = CDSQRT(DCMPLX(-4.0D0, 0.0D0))
      D1 = CDABS(ZA)
      WRITE (*, '(1X,4F10.5,F12.8)') DREAL(ZB), DIMAG(ZB), ZC, D1
      CALL CHSHAP
      END
      INTEGER FUNCTION NINTR(X)
      NINTR = NINT(X)
      END
      SUBROUTINE SCAN(C, N, CNT)
      INTEGER N, CNT, I
      CHARACTER*1 C(N)
      CNT = 0
      DO 10 I = 1, N
         IF (C(I) .EQ. ' ') GO TO 10
         IF (C(I) .EQ. 'O') CNT = CNT + 100
         CNT = CNT + 1
   10 CONTINUE
      END
      SUBROUTINE CHFN(F, A, B)
      INTEGER F
      CHARACTER*(*) A, B
      WRITE (*, *) 'CH', F(A, B)
      END
      SUBROUTINE LFN(F, A)
      INTEGER F
      CHARACTER*(*) A
      WRITE (*, *) 'LEN', F(A), F(A(3:5))
      END
      SUBROUTINE I2FN(F, I, J)
      INTEGER F, I, J
      WRITE (*, *) 'I2', F(I, J)
      END
      SUBROUTINE R1FN(F, X)
      EXTERNAL F
      WRITE (*, '(1X,A,F10.4)') 'R1', F(X)
      END
      SUBROUTINE CXFN(F, Z)
      COMPLEX Z
      WRITE (*, '(1X,A,F10.4)') 'CX', F(Z)
      END
      SUBROUTINE R2FN(F, X, Y)
      WRITE (*, '(1X,A,F10.4)') 'R2', F(X, Y)
      END
      SUBROUTINE D2FN(F, X, Y)
      DOUBLE PRECISION F
      WRITE (*, '(1X,A,F10.4)') 'D2', F(X, Y)
      END
      SUBROUTINE CHSHAP
      CHARACTER*4 A(3,2)
      CHARACTER*24 LINE
      INTEGER I, J
      DATA A /'ABCD','EFGH','IJKL','MNOP','QRST','UVWX'/
      CALL TWO(A, 12)
      CALL TWO(A(2,1), 4)
      CALL ONE(A(1,2), 12)
      CALL STAR(A)
      LINE = 'abcdefghijklmnopqrstuvwx'
      CALL TWO(LINE, 12)
      CALL TWO(LINE(5:), 3)
      CALL SHAPE2(A, 2, 3)
      CALL CH(A(3,1)(2:3))
      END
      SUBROUTINE TWO(B, N)
      INTEGER N
      CHARACTER*2 B(N)
      WRITE (*, '(1X,12(A,1X))') (B(I), I = 1, N)
      END
      SUBROUTINE ONE(B, N)
      INTEGER N
      CHARACTER B(*)
      WRITE (*, '(1X,40A1)') (B(I), I = 1, N)
      END
      SUBROUTINE STAR(B)
      CHARACTER*(*) B(2,*)
      WRITE (*, *) LEN(B), B(2,2), B(1,3)
      END
      SUBROUTINE SHAPE2(B, M, N)
      CHARACTER*4 B(M, N)
      WRITE (*, *) ((B(I,J), I = 1, M), '/', J = 1, N)
      END
      SUBROUTINE CH(S)
      CHARACTER*(*) S
      WRITE (*, *) S, LEN(S)
      END
