! Structure constructors whose allocatable CHARACTER array component takes
! a value of another length than the component's constant one, or of a
! length known only at run time: the value is evaluated once (each
! function called once per item) and its elements padded with blanks or
! cut to the component's length. gfortran 12 prints stray bytes for these
! components' padded elements; the expected lines were worked out by hand.
module char_lengths_once_types
  implicit none
  type names
    character(len=3), allocatable :: s(:)
  end type names
  type grid
    character(len=3), allocatable :: g(:, :)
  end type grid
  integer :: calls = 0
contains
  function longer(i) result(r)
    integer, intent(in) :: i
    character(len=5) :: r(i)
    integer :: k
    calls = calls + 1
    do k = 1, i
      write (r(k), '(a, i1, i1, a)') 'l', i, k, 'xy'
    end do
  end function longer
  function shorter(i) result(r)
    integer, intent(in) :: i
    character(len=2) :: r(i)
    integer :: k
    calls = calls + 1
    do k = 1, i
      write (r(k), '(a, i1)') 's', k
    end do
  end function shorter
  function sized(i, m) result(r)
    integer, intent(in) :: i, m
    character(len=m) :: r(i)
    integer :: k
    calls = calls + 1
    do k = 1, i
      r(k) = repeat(achar(96 + k), m)
    end do
  end function sized
  subroutine show(label, t)
    character(len=*), intent(in) :: label
    type(names), intent(in) :: t
    integer :: k
    write (*, '(a8, i3, a)', advance='no') label, calls, ' calls'
    do k = 1, size(t%s)
      write (*, '(3a)', advance='no') ' [', t%s(k), ']'
    end do
    print '(a, i2)', ' size', size(t%s)
    calls = 0
  end subroutine show
end module char_lengths_once_types

program component_char_lengths_once
  use char_lengths_once_types
  implicit none
  type(names) :: t, ts(2)
  type(grid) :: u
  integer :: n, i, j, m, lens(4)
  n = 3
  lens = (/ 0, 1, 3, 5 /)
  ! constant lengths: cut, padded
  t = names(longer(n))
  call show('cut', t)
  t = names(shorter(n - 1))
  call show('padded', t)
  ! each element of an array of structures from one value
  ts = names(shorter(n))
  call show('each', ts(2))
  do j = 1, 4
    m = lens(j)
    ! lengths known only at run time: padded, kept, cut
    t = names(sized(n, m))
    call show('run len', t)
    t = names((/ (sized(i, m), i = 1, 2) /))
    call show('items', t)
  end do
  call show('given', names(sized(2, n + 1)))
  ! operations on such values, and of rank 2
  t = names(sized(n, 1) // 'x')
  call show('concat', t)
  u = grid(spread(sized(2, n + 1), 1, 2))
  print '(a8, i3, a, 2i2, 4(1x, a))', 'rank 2', calls, ' calls', shape(u%g), u%g
  deallocate (t%s, ts(1)%s, ts(2)%s, u%g)
end program component_char_lengths_once
