! FORALL assignments of a scalar value of a type with allocatable
! components to sections of the array the value is read from, plain and
! through vector subscripts: each index value's value is kept with copies
! of its own, and every element of its section gets a copy of those.
program owning_forall_scalar_sections
  implicit none
  type item
    integer :: n
    integer, allocatable :: v(:)
  end type
  type(item) :: g(3, 4), h(3, 4)
  integer :: i, j, iv(3)
  call reset()
  ! every row from one element of the second column
  forall (i = 1:3) g(i, :) = g(1, 2)
  call show()
  call reset()
  ! each row from its own element of the third column
  forall (i = 1:3) g(i, 2:4) = g(i, 3)
  call show()
  call reset()
  ! the rows in reverse, from the first column
  forall (i = 1:3, i /= 2) g(i, :) = g(4 - i, 1)
  call show()
  call reset()
  ! through vector subscripts
  iv = (/ 4, 1, 3 /)
  forall (i = 1:3) g(i, iv) = g(4 - i, 4)
  call show()
  call reset()
  ! array values into vector-subscripted sections
  forall (i = 1:2) g(i + 1, iv) = g(i, 1:3)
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
