      SUBROUTINE S
      DO I = 1, 2
      ENDDO
      DO I = 1, 2
      END DO
      END
      BLOCK DATA B
      END BLOCKDATA
      SUBROUTINE T
      END DX
      END
