      END DX
      END IX
      END BLOCKDAXA
      END
