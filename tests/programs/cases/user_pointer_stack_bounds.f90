module stack_mod
  implicit none
  type int_stack
    integer, pointer :: items(:) => null()
    integer :: top = 0
  end type int_stack
contains
  subroutine push(s, v)
    type(int_stack), intent(inout) :: s
    integer, intent(in) :: v
    integer, pointer :: bigger(:)
    if (.not. associated(s%items)) then
      allocate(s%items(2))
    else if (s%top == size(s%items)) then
      allocate(bigger(2 * size(s%items)))
      bigger(1:s%top) = s%items(1:s%top)
      deallocate(s%items)
      s%items => bigger
    end if
    s%top = s%top + 1
    s%items(s%top) = v
  end subroutine push

  integer function pop(s)
    type(int_stack), intent(inout) :: s
    pop = s%items(s%top)
    s%top = s%top - 1
  end function pop

  function evens(a) result(p)
    integer, intent(in) :: a(:)
    integer, pointer :: p(:)
    allocate(p(count(mod(a, 2) == 0)))
    p = pack(a, mod(a, 2) == 0)
  end function evens

  subroutine bounds_of(a, tag)
    real, intent(in) :: a(:, :)
    character(len=*), intent(in) :: tag
    write (*, '(a, a, 4i4, 2i3)') tag, ' bounds', lbound(a), ubound(a), maxloc(a)
  end subroutine bounds_of

  subroutine explicit_of(a, n, m)
    integer, intent(in) :: n, m
    real, intent(inout) :: a(n, m)
    a(n, m) = -1.0
    write (*, '(a, f6.1)') 'explicit corner sum ', a(1, 1) + a(n, 1) + a(1, m)
  end subroutine explicit_of
end module stack_mod

program pointers_and_bounds
  use stack_mod
  implicit none
  type(int_stack) :: s
  integer :: i, j, total
  integer, pointer :: p(:), q(:), e(:)
  integer, target :: t(10)
  real, allocatable :: g(:, :)
  real, pointer :: row(:), blk(:, :)
  real, target :: field(-2:2, 0:3)
  character(len=10) :: grade

  do i = 1, 11
    call push(s, i * i)
  end do
  write (*, '(a, 2i4)') 'stack size, capacity ', s%top, size(s%items)
  total = 0
  do while (s%top > 0)
    total = total + pop(s)
  end do
  write (*, '(a, i6)') 'popped sum ', total
  deallocate(s%items)

  t = (/ (3 * i - 10, i = 1, 10) /)
  p => t(2:10:2)
  write (*, '(a, 5i4, l2)') 'strided target ', p, associated(p, t(2:10:2))
  p(1) = 999
  write (*, '(a, i5)') 't(2) through pointer ', t(2)
  q => p(size(p):1:-1)
  write (*, '(a, 5i5)') 'reversed alias ', q
  write (*, '(a, l1, l2)') 'associated ', associated(q), associated(q, p)
  e => evens(t)
  write (*, '(a, 10i5)') 'evens ', e
  deallocate(e)
  nullify(p, q)
  write (*, '(a, l1)') 'nullified ', associated(p) .or. associated(q)

  forall (i = -2:2) field(i, :) = (/ (real(10 * i + j), j = 0, 3) /)
  write (*, '(a, 4i4)') 'field bounds ', lbound(field), ubound(field)
  write (*, '(a, 2i4)') 'field maxloc ', maxloc(field)
  write (*, '(a, 2i4)') 'field minloc abs ', minloc(abs(field))
  call bounds_of(field, 'dummy')
  blk => field(-1:1, 1:2)
  write (*, '(a, 4i4)') 'pointer section bounds ', lbound(blk), ubound(blk)
  row => field(0, :)
  write (*, '(a, 4f6.1)') 'row 0 ', row
  allocate(g(0:4, 3))
  g = reshape((/ (real(i), i = 1, 15) /), shape(g))
  call bounds_of(g, 'alloc')
  call explicit_of(g, 5, 3)
  write (*, '(a, f6.1, i3)') 'g corner ', g(4, 3), lbound(g, 1)
  write (*, '(a, f8.1)') 'masked strided sum ', sum(g(0:4:2, :), mask=g(0:4:2, :) > 4.0)
  write (*, '(a, 3f6.1)') 'column max ', maxval(g, dim=1)
  deallocate(g)

  do i = 1, 5
    select case (trim(adjustl(label(i * 23 - 10))))
    case ('low')
      grade = 'C'
    case ('mid', 'middle')
      grade = 'B'
    case ('high':'hz')
      grade = 'A'
    case default
      grade = '?'
    end select
    write (*, '(i4, 1x, a, 1x, a)') i * 23 - 10, label(i * 23 - 10), trim(grade)
  end do
contains
  character(len=8) function label(score)
    integer, intent(in) :: score
    select case (score)
    case (:30)
      label = 'low'
    case (31:70)
      label = '  mid'
    case (71:)
      label = 'high'
    end select
  end function label
end program pointers_and_bounds
