C     Sequence association, mixed ENTRY types, Hollerith DATA
      PROGRAM SEQ
      REAL A(4,5), B(0:3,-1:1)
      CHARACTER*6 WORDS(4)
      CHARACTER*3 PIECES(8)
      EQUIVALENCE (WORDS, PIECES)
      INTEGER IH(3), LBL
      CHARACTER*1 CH
      CHARACTER*5 STF, ST1
      LOGICAL ISDIG
      INTRINSIC LEN, INDEX, MOD
      EXTERNAL ALTR
      INTEGER CNTLEN, USEIX, IFUN
      REAL RFUN
      DATA IH / 4HABCD, 4HEFGH, 2HIJ /
      DATA WORDS / 'alpha ', 'bravo ', 'charly', 'delta ' /
      ISDIG(CH) = LGE(CH, '0') .AND. LLE(CH, '9')
      STF(ST1) = ST1(2:5) // ST1(1:1)
      DO 10 J = 1, 5
         DO 10 I = 1, 4
            A(I,J) = 10*I + J
   10 CONTINUE
      CALL COLSUM(A(1,3), 4, 3, S)
      WRITE (6, '(1X,F8.1)') S
      CALL VEC(A(2,2), 5, S)
      WRITE (6, '(1X,F8.1)') S
      DO 20 J = -1, 1
         DO 20 I = 0, 3
            B(I,J) = I - J
   20 CONTINUE
      CALL SHOWB(B, 3, 1)
      WRITE (6, '(1X,3A4)') IH
      WRITE (6, '(1X,8(A,1X))') PIECES
      CALL UPPER(PIECES(3), 4)
      WRITE (6, '(1X,4(A,1X))') WORDS
      WRITE (6, *) ISDIG('7'), ISDIG('x'), STF('hello')
      WRITE (6, *) CNTLEN(LEN, WORDS, 4),
     &   USEIX(INDEX, 'mississippi', 'ss')
      X = RFUN(2.0)
      K = IFUN(3)
      WRITE (6, '(1X,F6.2,I4)') X, K
      CALL JSUB(5, L, *30)
      WRITE (6, *) 'NO JUMP', L
      GO TO 40
   30 WRITE (6, *) 'JUMPED', L
   40 CALL JSUB(-5, L, *30)
      WRITE (6, *) 'AFTER', L
      CALL ALTR(1, *50, *60)
   50 WRITE (6, *) 'AT 50'
      CALL ALTR2(*60, 2)
   60 WRITE (6, *) 'AT 60'
      END
      SUBROUTINE COLSUM(X, LD, NC, S)
      REAL X(LD, *)
      S = 0
      DO 10 J = 1, NC
         S = S + X(1, J) + X(LD, J)
   10 CONTINUE
      END
      SUBROUTINE VEC(V, N, S)
      REAL V(*)
      S = 0
      DO 10 I = 1, N
         S = S + V(I)
   10 CONTINUE
      END
      SUBROUTINE SHOWB(B, N, M)
      REAL B(0:N, -M:M)
      DO 10 I = 0, N
         WRITE (6, '(1X,3F5.1)') (B(I,J), J = -M, M)
   10 CONTINUE
      END
      SUBROUTINE UPPER(S, N)
      CHARACTER*(*) S(N)
      DO 20 I = 1, N
         DO 10 K = 1, LEN(S(I))
            IC = ICHAR(S(I)(K:K))
            IF (IC .GE. 97 .AND. IC .LE. 122) S(I)(K:K) = CHAR(IC - 32)
   10    CONTINUE
   20 CONTINUE
      END
      INTEGER FUNCTION CNTLEN(F, S, N)
      INTEGER F
      CHARACTER*(*) S(N)
      CNTLEN = 0
      DO 10 I = 1, N
         CNTLEN = CNTLEN + F(S(I))
   10 CONTINUE
      END
      INTEGER FUNCTION USEIX(F, A, B)
      INTEGER F
      CHARACTER*(*) A, B
      USEIX = F(A, B) * 100 + F(A(5:), B)
      END
      REAL FUNCTION RFUN(X)
      INTEGER IFUN
      RFUN = X * 1.5
      RETURN
      ENTRY IFUN(I)
      IFUN = I * 7
      END
      SUBROUTINE JSUB(N, L, *)
      INTEGER N, L
      L = N * 2
      IF (N .GT. 0) RETURN 1
      L = L - 1
      END
      SUBROUTINE ALTR(K, *, *)
      WRITE (6, *) 'ALTR', K
      RETURN K
      ENTRY ALTR2(*, K)
      WRITE (6, *) 'ALTR2', K
      RETURN 1
      END
