C     Character sequence association and character ENTRY
      PROGRAM CSEQ
      CHARACTER*12 LINE
      CHARACTER*4 QUAD(3)
      CHARACTER*2 PAIRS(6)
      CHARACTER*6 CF, CG, CFUN
      CHARACTER*8 NAMES(3)
      INTEGER NCH
      LINE = 'ABCDEFGHIJKL'
      CALL SPLIT3(LINE)
      CALL SPLIT3(LINE(4:))
      QUAD(1) = 'wxyz'
      QUAD(2) = '1234'
      QUAD(3) = 'mnop'
      CALL SHOW2(QUAD, 6)
      CALL SHOW2(QUAD(2), 4)
      CALL FLIP(PAIRS, QUAD)
      WRITE (6, '(1X,6(A,1X))') PAIRS
      WRITE (6, '(1X,A,1X,A)') CF('hi'), CG(3)
      NAMES(1) = 'first'
      NAMES(2) = 'second'
      NAMES(3) = 'third'
      WRITE (6, '(1X,I4)') NCH(NAMES, 3)
      WRITE (6, '(1X,I4)') NCH(NAMES(2), 2)
      WRITE (6, '(1X,A)') CFUN(NAMES(2)(1:3) // 'xyz')
      END
      SUBROUTINE SPLIT3(S)
      CHARACTER*3 S(3)
      WRITE (6, '(1X,3(A,"|"))') S
      END
      SUBROUTINE SHOW2(P, N)
      CHARACTER*2 P(N)
      WRITE (6, '(1X,6(A,"."))') (P(I), I = 1, N)
      END
      SUBROUTINE FLIP(P, Q)
      CHARACTER*2 P(6)
      CHARACTER*4 Q(3)
      DO 10 I = 1, 3
         P(2*I-1) = Q(I)(3:4)
         P(2*I) = Q(I)(1:2)
   10 CONTINUE
      END
      CHARACTER*6 FUNCTION CF(S)
      CHARACTER*(*) S
      CHARACTER*6 CG
      INTEGER K
      CF = S // '-cf'
      RETURN
      ENTRY CG(K)
      CG = 'cg'
      CG(3:3) = CHAR(ICHAR('0') + K)
      END
      INTEGER FUNCTION NCH(S, N)
      CHARACTER*(*) S(N)
      NCH = 0
      DO 10 I = 1, N
         DO 10 J = 1, LEN(S(I))
            IF (S(I)(J:J) .NE. ' ') NCH = NCH + 1
   10 CONTINUE
      NCH = NCH * 100 + LEN(S(1))
      END
      CHARACTER*(*) FUNCTION CFUN(S)
      CHARACTER*(*) S
      CFUN = S(LEN(S)-2:) // S(1:3)
      END
