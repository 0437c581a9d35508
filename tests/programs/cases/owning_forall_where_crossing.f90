! WHERE constructs inside FORALL whose statements read what other index
! values write, assigning values of a type with allocatable components:
! the kept values own copies of their own, which the masked targets take
! over; what the masks leave is released.
program owning_forall_where_crossing
  implicit none
  type item
    integer :: n
    integer, allocatable :: v(:)
  end type
  type(item) :: g(3, 4), h(3, 4)
  integer :: i, m(3, 4)
  m = reshape((/ 1, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1 /), (/ 3, 4 /))
  call reset()
  ! array values: each row from the row before, where the mask holds
  forall (i = 1:2)
    where (m(i + 1, :) > 0)
      g(i + 1, :) = g(i, :)
    elsewhere
      g(i + 1, :) = g(i, 4:1:-1)
    end where
  end forall
  call show()
  call reset()
  ! scalar values into sections, one part reading what another writes
  forall (i = 1:3)
    where (m(i, :) > 0)
      g(i, :) = g(4 - i, 1)
    elsewhere
      g(i, :) = g(1, 4)
    end where
  end forall
  call show()
  call reset()
  ! a mask alone, scalar values
  forall (i = 1:3)
    where (m(:, i) == 0) g(:, i + 1) = g(2, i)
  end forall
  call show()
  call release()
contains
  subroutine reset()
    integer :: a, b
    do b = 1, 4
      do a = 1, 3
        h(a, b)%n = 10 * a + b
        if (allocated(h(a, b)%v)) deallocate (h(a, b)%v)
        allocate (h(a, b)%v(a + b))
        h(a, b)%v = h(a, b)%n
      end do
    end do
    g = h
  end subroutine
  ! each element's storage is its own: changing one changes no other, and
  ! a second assignment and deallocating every element work
  subroutine show()
    integer :: a, b
    do a = 1, 3
      write (*, '(4(i4,i3,i5))') (g(a, b)%n, size(g(a, b)%v), sum(g(a, b)%v), b = 1, 4)
    end do
    do b = 1, 4
      do a = 1, 3
        g(a, b)%v(1) = g(a, b)%v(1) + 1000 * a + 100 * b
      end do
    end do
    write (*, '(12i5)') ((g(a, b)%v(1), a = 1, 3), b = 1, 4)
    h = g
    do b = 1, 4
      do a = 1, 3
        deallocate (g(a, b)%v)
      end do
    end do
    write (*, '(12i5)') ((sum(h(a, b)%v), a = 1, 3), b = 1, 4)
  end subroutine
  subroutine release()
    integer :: a, b
    do b = 1, 4
      do a = 1, 3
        deallocate (h(a, b)%v)
      end do
    end do
    print *, 'done'
  end subroutine
end program
