C     Three program units calling MIN, MAX, MOD and TRIM, compiled one
C     after the other.
      program main
      integer a(2,3,1)
      integer i4_wrap
      data a / 1, 2, 3, 4, 5, 6 /
      print '(2i4)', i4_wrap(7, 1, 3), i4_wrap(2, 5, 5)
      call i4block_print(2, 3, 1, a, '  Block:  ')
      end
      function i4_wrap ( ival, ilo, ihi )
      integer i4_wrap
      integer ival, ilo, ihi
      integer jhi
      integer jlo
      integer value
      integer wide
      jlo = min ( ilo, ihi )
      jhi = max ( ilo, ihi )
      wide = jhi - jlo + 1
      if ( wide .eq. 1 ) then
        value = jlo
      else
        value = jlo + mod ( ival - jlo, wide )
      end if
      i4_wrap = value
      return
      end
      subroutine i4block_print ( l, m, n, a, title )
      integer l, m, n
      integer a(l,m,n)
      integer i, j, k
      integer jhi, jlo
      character * ( * ) title
      write ( *, '(a)' ) trim ( title )
      do k = 1, n
        jlo = 1
        jhi = min ( jlo + 10 - 1, m )
        write ( *, '(a)' ) ' '
        write ( *, '(8x,a2,10(2x,i6))' ) 'J:', ( j, j = jlo, jhi )
        do i = 1, l
          write ( *, '(2x,i6,10(2x,i6))' ) i, ( a(i,j,k), j = jlo, jhi )
        end do
      end do
      return
      end
