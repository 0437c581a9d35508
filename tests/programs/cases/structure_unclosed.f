      program open
      structure /outer/
        integer i
        structure /inner/ f
          union
            map
              real x
      end
