! FORALL assignments of sections of a type with allocatable components
! whose sides overlap, through a temporary: the kept elements own copies
! of their components, which the targets take over after releasing theirs.
program owning_forall_sections
  implicit none
  type item
    integer :: n
    integer, allocatable :: v(:)
  end type
  type(item) :: g(3, 4), h(3, 4)
  integer :: i, j, k
  do j = 1, 4
    do i = 1, 3
      g(i, j)%n = 10 * i + j
      allocate (g(i, j)%v(i + j))
      g(i, j)%v = g(i, j)%n
    end do
  end do
  h = g
  forall (i = 1:2) g(i + 1, :) = g(i, :)
  call show()
  g = h
  forall (i = 1:3) g(i, :) = g(4 - i, 4:1:-1)
  call show()
  g = h
  k = 3
  forall (j = 1:3) g(:, j) = g(:, j + 1)
  call show()
  g = h
  forall (j = 1:2) g(1:k, j + 2) = g(k:1:-1, j)
  g(1, 1)%v = 0
  call show()
  g = h
  forall (j = 1:3, j /= 2) g(2:3, j + 1) = g(1:2, j)
  call show()
  g = h
  forall (i = 1:2, g(i, 1)%n < 22) g(i + 1, 2:4) = g(i, 1:3)
  call show()
contains
  subroutine show()
    integer :: a, b
    do a = 1, 3
      write (*, '(4(i4,i3,i5))') (g(a, b)%n, size(g(a, b)%v), sum(g(a, b)%v), b = 1, 4)
    end do
    write (*, '()')
  end subroutine
end program
