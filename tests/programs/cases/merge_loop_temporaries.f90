! Array-expression arguments of MERGE, PACK, UNPACK, EOSHIFT and of
! elemental functions built by loops before the statement: their
! temporaries live until the statement ends. The elemental functions
! allocate storage of the mask's size at each element, which would take
! a mask released too early.
module merge_loop_temps
  type t
    integer :: n
    real :: x
  end type
  type u
    integer, allocatable :: v(:)
  end type
contains
  elemental function pick(x, y, m) result(r)
    type(t), intent(in) :: x, y
    logical, intent(in) :: m
    type(t) :: r
    integer, allocatable :: w(:)
    allocate (w(4))
    w = -1
    if (m) then
      r = x
    else
      r = y
    end if
    r%n = r%n + w(1) + 1
    deallocate (w)
  end function
  elemental function choose(x, y, m) result(r)
    character(len=*), intent(in) :: x, y
    logical, intent(in) :: m
    character(len=len(x)) :: r
    integer, allocatable :: w(:)
    allocate (w(4))
    w = -1
    r = y
    if (m .neqv. w(2) == 0) r = x
    deallocate (w)
  end function
  function big(a) result(m)
    type(t), intent(in) :: a(:)
    logical :: m(size(a))
    m = a%n > 2
  end function
  subroutine s(a, c)
    type(t) :: a(:)
    character(len=*) :: c(:)
    type(t) :: b(size(a)), e(size(a)), x2(2,2), y2(2,2)
    character(len=len(c)) :: d(size(c)), c2(2,2), d2(2,2)
    type(u) :: p(size(a)), q(size(a)), r(size(a))
    integer :: i
    b = pick(a, a(size(a):1:-1), a%n > 2)
    write (*, '(4i4)') b%n
    d = choose(c, c(size(c):1:-1), c > 'b')
    write (*, '(4a3)') d
    b = merge(a, a(size(a):1:-1), a%n > 2)
    write (*, '(4i4)') b%n
    d = merge(c, c(size(c):1:-1), c > 'b')
    write (*, '(4a3)') d
    d = merge(c, c(size(c):1:-1), size(c) > 2)
    write (*, '(4a3)') d
    b = merge(a, a(size(a):1:-1), big(a))
    write (*, '(4i4)') b%n
    e = a(size(a):1:-1)
    b(1:2) = pack(a, a%n > 2)
    write (*, '(2i4)') b(1:2)%n
    b = unpack(e, a%n > 2, a)
    write (*, '(4i4)') b%n
    x2 = reshape(a, (/ 2, 2 /))
    y2 = eoshift(x2, 1, e(1:2))
    write (*, '(4i4)') y2%n
    y2 = eoshift(x2, -1, a(3:4), 2)
    write (*, '(4i4)') y2%n
    c2 = reshape(c, (/ 2, 2 /))
    d2 = eoshift(c2, -1, adjustl(c(1:2)))
    write (*, '(4a3)') d2
    do i = 1, size(a)
      allocate (p(i)%v(i))
      p(i)%v = i * 10
      allocate (q(i)%v(1))
      q(i)%v = -i
    end do
    r = merge(p, q, a%n > 2)
    write (*, '(4i4)') (sum(r(i)%v), i = 1, size(a))
    r = merge(p, q, big(a))
    write (*, '(4i4)') (size(r(i)%v), i = 1, size(a))
  end subroutine
end module
program merge_loop_temporaries
  use merge_loop_temps
  type(t) :: a(4)
  character(len=2) :: c(4)
  a%n = (/ 4, 1, 3, 2 /)
  a%x = 0.
  c = (/ 'ab', 'zz', 'c ', 'a ' /)
  call s(a, c)
end program
