C     P13 -- CHARACTER SEQUENCE ASSOCIATION
      PROGRAM P13
      CHARACTER*4 W(4)
      CHARACTER*12 S
      CHARACTER*6 P(2)
      DATA W /'ABCD', 'EFGH', 'IJKL', 'MNOP'/
      S = 'abcdefghijkl'
      CALL TWO(W(2)(3:), 4)
      CALL TWO(S, 6)
      CALL THREE(W)
      CALL THREE(S)
      CALL TWO(W(1)(2:3) // S(11:12), 2)
      CALL FILL(P, 2)
      WRITE (6,100) P
  100 FORMAT (1X,A,'|',A)
      CALL FILL(S(2:), 1)
      WRITE (6,100) S
      CALL STARS(W, 4)
      CALL STARS(W(2)(2:), 2)
      END
      SUBROUTINE TWO(D, N)
      CHARACTER*2 D(N)
      WRITE (6,100) N, (D(I), I = 1, N)
  100 FORMAT (1X,I2,6(1X,A))
      END
      SUBROUTINE THREE(D)
      CHARACTER*3 D(*)
      WRITE (6,100) D(1), D(2), D(4)
  100 FORMAT (1X,3(A,1X))
      END
      SUBROUTINE FILL(D, N)
      CHARACTER*(*) D(N)
      DO 10 I = 1, N
         WRITE (D(I), '(I1,A)') I, '/'
   10 CONTINUE
      END
      SUBROUTINE STARS(D, N)
      CHARACTER*(*) D(*)
      WRITE (6,100) LEN(D(1)), D(N)
  100 FORMAT (1X,I3,1X,A)
      END
