! Elemental user functions whose results are of a type with allocatable
! components: each element of the result owns a copy of what the call
! gave it, assigned deep and released after the statement.
module elemental_owning_functions
  implicit none
  type bag
    integer, allocatable :: v(:)
  end type
  type shelf
    character(len=2) :: label
    type(bag) :: item
  end type
contains
  elemental type(bag) function filled(n)
    integer, intent(in) :: n
    integer :: i
    allocate(filled%v(n))
    do i = 1, n
      filled%v(i) = 10 * i + n
    end do
  end function
  elemental type(bag) function grown(b, extra)
    type(bag), intent(in) :: b
    integer, intent(in) :: extra
    allocate(grown%v(size(b%v) + extra))
    grown%v = 0
    grown%v(1:size(b%v)) = b%v
  end function
  elemental integer function total(b)
    type(bag), intent(in) :: b
    total = sum(b%v)
  end function
  elemental type(shelf) function stocked(tag, n)
    character(len=*), intent(in) :: tag
    integer, intent(in) :: n
    stocked%label = tag
    stocked%item = filled(n)
  end function
  subroutine show(b)
    type(bag), intent(in) :: b(:)
    integer :: i
    do i = 1, size(b)
      write (*, '(i3, ":", 5i4)') size(b(i)%v), b(i)%v
    end do
  end subroutine
end module

program elemental_owning_results
  use elemental_owning_functions
  implicit none
  type(bag) :: b(3), c(4)
  type(shelf) :: s(2)
  integer :: k(3), n, round
  character(len=2) :: tags(2)
  k = (/ 2, 1, 3 /)
  b = filled(k)
  call show(b)
  c(4:2:-1) = filled(k)
  c(1) = filled(1)
  call show(c)
  print '(3i5)', total(filled(k))
  print '(3i5)', total(grown(b, 2)) + total(b)
  b = grown(b, 1)
  call show(b)
  n = 0
  do round = 1, 200
    c(1:3) = grown(filled(k), round)
    n = n + sum(total(c(1:3)))
  end do
  print '(i8)', n
  tags = (/ 'ab', 'cd' /)
  s = stocked(tags, (/ 2, 3 /))
  print '(2(1x, a, i4))', (s(n)%label, total(s(n)%item), n = 1, 2)
  where (k > 1) b = filled(k + 1)
  call show(b)
end program
