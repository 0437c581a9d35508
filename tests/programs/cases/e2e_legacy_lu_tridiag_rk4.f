C     Old numerical code: LU with pivoting, tridiagonal, RK4, ENTRY, alt return
      PROGRAM MAIN
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION A(4,4), B(4), IPVT(4)
      DIMENSION DL(5), D(5), DU(5), R(5)
      COMMON /CNT/ XSAVE, NCALL
      EXTERNAL FRHS
      INTRINSIC DSIN
      DATA ((A(I,J),J=1,4),I=1,4) /4.D0,3.D0,2.D0,1.D0,
     &  3.D0,4.D0,3.D0,2.D0, 2.D0,3.D0,4.D0,3.D0, 1.D0,2.D0,3.D0,4.D0/
      DATA B /4*1.D0/
      DATA DL,D,DU /5*-1.D0, 5*2.D0, 5*-1.D0/
      F(X) = X*X + 1.D0
      NCALL = 0
      CALL DGEFA(A,4,4,IPVT,INFO)
      WRITE(6,100) INFO, (IPVT(I),I=1,4)
  100 FORMAT(1X,'INFO=',I2,' IPVT=',4I3)
      CALL DGESL(A,4,4,IPVT,B)
      WRITE(6,101) (B(I),I=1,4)
  101 FORMAT(1X,4F12.6)
      DO 10 I=1,5
         R(I) = DBLE(I)
   10 CONTINUE
      CALL TRIDI(5,DL,D,DU,R)
      WRITE(6,101) (R(I),I=1,5)
      Y = 1.D0
      T = 0.D0
      H = 0.1D0
      DO 20 I=1,10
         CALL RK4(FRHS,T,Y,H)
   20 CONTINUE
      WRITE(6,102) T, Y, DEXP(1.D0), NCALL
  102 FORMAT(1X,'T=',F5.2,' Y=',F12.8,' E=',F12.8,' N=',I4)
      WRITE(6,103) F(2.D0), TABFN(DSIN, 0.5D0), TABFN(FRHS, 2.D0)
  103 FORMAT(1X,3F10.5)
      CALL CHKIT(5, *30, *40)
      WRITE(6,*) 'NORMAL'
      GO TO 50
   30 WRITE(6,*) 'ALT1'
      GO TO 50
   40 WRITE(6,*) 'ALT2'
   50 CONTINUE
      CALL CHKIT(-1, *60, *70)
      WRITE(6,*) 'NORMAL2'
   60 CONTINUE
   70 CONTINUE
      XX = SETV(3.5D0)
      WRITE(6,104) GETV()
  104 FORMAT(1X,'GETV ',F6.2)
      DO 80 K=1,4
         GO TO (81,82,83), K
         WRITE(6,*) 'FALL', K
         GO TO 80
   81    WRITE(6,*) 'ONE'
         GO TO 80
   82    WRITE(6,*) 'TWO'
         GO TO 80
   83    WRITE(6,*) 'THREE'
   80 CONTINUE
      DO 90 K=-1,1
         IF (K) 91,92,93
   91    WRITE(6,105) 'NEG'
         GO TO 90
   92    WRITE(6,105) 'ZERO'
         GO TO 90
   93    WRITE(6,105) 'POS'
   90 CONTINUE
  105 FORMAT(1X,A)
      WRITE(6,106)
  106 FORMAT(1X,11HHOLLERITH!!,2X,5HDONE.)
      END
      DOUBLE PRECISION FUNCTION TABFN(G, X)
      DOUBLE PRECISION G, X
      EXTERNAL G
      TABFN = G(X) * 2.D0
      END
      SUBROUTINE FRHS2
      END
      DOUBLE PRECISION FUNCTION FRHS(T)
      DOUBLE PRECISION T
      COMMON /CNT/ XSAVE, NCALL
      DOUBLE PRECISION XSAVE
      NCALL = NCALL + 1
      FRHS = T
      END
      SUBROUTINE RK4(F, T, Y, H)
      DOUBLE PRECISION F, T, Y, H, K1, K2, K3, K4
      EXTERNAL F
C     dy/dt = y  via f(y)
      K1 = H*F(Y)
      K2 = H*F(Y+K1/2)
      K3 = H*F(Y+K2/2)
      K4 = H*F(Y+K3)
      Y = Y + (K1+2*K2+2*K3+K4)/6
      T = T + H
      END
      SUBROUTINE CHKIT(N, *, *)
      IF (N .GT. 0) RETURN 2
      IF (N .LT. 0) RETURN 1
      RETURN
      END
      DOUBLE PRECISION FUNCTION SETV(V)
      DOUBLE PRECISION V, S, GETV
      SAVE S
      S = V
      SETV = V
      RETURN
      ENTRY GETV()
      GETV = S * 2
      RETURN
      END
      SUBROUTINE DGEFA(A,LDA,N,IPVT,INFO)
      INTEGER LDA,N,IPVT(*),INFO
      DOUBLE PRECISION A(LDA,*),T
      INFO = 0
      NM1 = N - 1
      DO 60 K = 1, NM1
         KP1 = K + 1
         L = K
         DO 5 I = KP1, N
            IF (DABS(A(I,K)) .GT. DABS(A(L,K))) L = I
    5    CONTINUE
         IPVT(K) = L
         IF (A(L,K) .EQ. 0.0D0) GO TO 40
            IF (L .EQ. K) GO TO 10
               T = A(L,K)
               A(L,K) = A(K,K)
               A(K,K) = T
   10       CONTINUE
            T = -1.0D0/A(K,K)
            DO 15 I = KP1, N
               A(I,K) = T*A(I,K)
   15       CONTINUE
            DO 30 J = KP1, N
               T = A(L,J)
               IF (L .EQ. K) GO TO 20
                  A(L,J) = A(K,J)
                  A(K,J) = T
   20          CONTINUE
               DO 25 I = KP1, N
                  A(I,J) = A(I,J) + T*A(I,K)
   25          CONTINUE
   30       CONTINUE
         GO TO 50
   40    CONTINUE
            INFO = K
   50    CONTINUE
   60 CONTINUE
      IPVT(N) = N
      IF (A(N,N) .EQ. 0.0D0) INFO = N
      RETURN
      END
      SUBROUTINE DGESL(A,LDA,N,IPVT,B)
      INTEGER LDA,N,IPVT(*)
      DOUBLE PRECISION A(LDA,*),B(*),T
      NM1 = N - 1
      DO 20 K = 1, NM1
         L = IPVT(K)
         T = B(L)
         IF (L .EQ. K) GO TO 10
            B(L) = B(K)
            B(K) = T
   10    CONTINUE
         DO 15 I = K+1, N
            B(I) = B(I) + T*A(I,K)
   15    CONTINUE
   20 CONTINUE
      DO 40 KB = 1, N
         K = N + 1 - KB
         B(K) = B(K)/A(K,K)
         T = -B(K)
         DO 30 I = 1, K-1
            B(I) = B(I) + T*A(I,K)
   30    CONTINUE
   40 CONTINUE
      RETURN
      END
      SUBROUTINE TRIDI(N, DL, D, DU, R)
      DOUBLE PRECISION DL(N), D(N), DU(N), R(N), W
      DIMENSION C(20)
      DOUBLE PRECISION C
      C(1) = DU(1)/D(1)
      R(1) = R(1)/D(1)
      DO 10 I = 2, N
         W = D(I) - DL(I)*C(I-1)
         C(I) = DU(I)/W
         R(I) = (R(I) - DL(I)*R(I-1))/W
   10 CONTINUE
      DO 20 I = N-1, 1, -1
         R(I) = R(I) - C(I)*R(I+1)
   20 CONTINUE
      END
