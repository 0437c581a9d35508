! Calls chosen for inline expansion under -x+ stay correct calls.
module counters
  implicit none
  integer :: total = 0
contains
  subroutine bump(n)
    integer, intent(inout) :: n
    n = n + 1
    total = total + 1
  end subroutine bump
end module counters

program inline_select_options
  use counters
  implicit none
  integer :: k, a(4)
  real :: x
  k = 1
  call add(k, 5)
  write (*, '(a, i6)') 'add:', k
  write (*, '(a, 2i6)') 'twice:', twice(k), twice(twice(3))
  x = scale3(2.5)
  write (*, '(a, f8.3)') 'scale3:', x
  call bump(k)
  call bump(k)
  write (*, '(a, 2i6)') 'bump:', k, total
  a = (/ 1, 2, 3, 4 /)
  call fill(a, 4)
  write (*, '(a, 4i6)') 'fill:', a
  k = 7
  call down(k)
  write (*, '(a, i6)') 'down:', k
  call maybe(k)
  call maybe(k, 10)
  write (*, '(a, i6)') 'maybe:', k
contains
  subroutine add(i, j)
    integer, intent(inout) :: i
    integer, intent(in) :: j
    i = i + j
  end subroutine add
  integer function twice(i)
    integer, intent(in) :: i
    twice = 2 * i
  end function twice
  real function scale3(y)
    real, intent(in) :: y
    scale3 = 3.0 * y
  end function scale3
  subroutine fill(v, n)
    integer, intent(in) :: n
    integer, intent(inout) :: v(n)
    integer :: i
    do i = 1, n
      v(i) = v(i) * v(i) + i
    end do
  end subroutine fill
  recursive subroutine down(i)
    integer, intent(inout) :: i
    if (i > 0) call half(i)
  end subroutine down
  subroutine half(i)
    integer, intent(inout) :: i
    i = i / 2
    call down(i)
  end subroutine half
  subroutine maybe(i, j)
    integer, intent(inout) :: i
    integer, intent(in), optional :: j
    if (present(j)) then
      i = i + j
    else
      i = i - 1
    end if
  end subroutine maybe
end program inline_select_options
