      PROGRAM QUADD
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      EXTERNAL F1, F2, F3
      COMMON /CONST/ PI, HALF
      PI = 4.0D0*DATAN(1.0D0)
      HALF = 0.5D0
      WRITE (6,900)
  900 FORMAT ('1', 10X, 'QUADRATURE TABLE' / ' ', 10X, 16('-'))
      CALL ROMB(F1, 0.0D0, 1.0D0, 1.0D-12, R, NEV, IER)
      CALL GAUSS8(F1, 0.0D0, 1.0D0, 4, G)
      WRITE (6,910) 'EXP', R, G, NEV, IER
      CALL ROMB(F2, 0.0D0, PI, 1.0D-12, R, NEV, IER)
      CALL GAUSS8(F2, 0.0D0, PI, 4, G)
      WRITE (6,910) 'SIN', R, G, NEV, IER
      CALL ROMB(F3, 0.0D0, 2.0D0, 1.0D-10, R, NEV, IER)
      CALL GAUSS8(F3, 0.0D0, 2.0D0, 8, G)
      WRITE (6,910) 'RAT', R, G, NEV, IER
  910 FORMAT (1X, A3, 2X, 2(1PD23.15), 0P, I6, I3)
      END
      DOUBLE PRECISION FUNCTION F1(X)
      DOUBLE PRECISION X
      F1 = DEXP(X)
      END
      DOUBLE PRECISION FUNCTION F2(X)
      DOUBLE PRECISION X
      F2 = DSIN(X)
      RETURN
      END
      DOUBLE PRECISION FUNCTION F3(X)
      DOUBLE PRECISION X
      F3 = 1.0D0 / (1.0D0 + X*X)
      END
      SUBROUTINE ROMB(F, A, B, TOL, RES, NEV, IER)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION T(20,20)
      EXTERNAL F
      H = B - A
      T(1,1) = 0.5D0 * H * (F(A) + F(B))
      NEV = 2
      IER = 0
      N = 1
      DO 40 I = 2, 20
         H = 0.5D0 * H
         S = 0.0D0
         DO 10 K = 1, N
            S = S + F(A + DBLE(2*K-1)*H)
   10    CONTINUE
         NEV = NEV + N
         N = 2 * N
         T(I,1) = 0.5D0 * T(I-1,1) + H * S
         FAC = 1.0D0
         DO 20 J = 2, I
            FAC = 4.0D0 * FAC
            T(I,J) = T(I,J-1) + (T(I,J-1) - T(I-1,J-1)) / (FAC - 1.0D0)
   20    CONTINUE
         IF (DABS(T(I,I) - T(I-1,I-1)) - TOL * DABS(T(I,I))) 50, 50, 40
   40 CONTINUE
      IER = 1
      I = 20
   50 RES = T(I,I)
      RETURN
      END
      SUBROUTINE GAUSS8(F, A, B, NSUB, RES)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION XG(4), WG(4)
      EXTERNAL F
      SAVE XG, WG
      DATA XG / 0.1834346424956498D0, 0.5255324099163290D0,
     &          0.7966664774136267D0, 0.9602898564975363D0 /
      DATA WG / 0.3626837833783620D0, 0.3137066458778873D0,
     &          0.2223810344533745D0, 0.1012285362903763D0 /
      H = (B - A) / NSUB
      RES = 0.0D0
      DO 20 K = 1, NSUB
         C = A + (K - 0.5D0) * H
         DO 20 I = 1, 4
            D = 0.5D0 * H * XG(I)
            RES = RES + 0.5D0 * H * WG(I) * (F(C-D) + F(C+D))
   20 CONTINUE
      RETURN
      END
