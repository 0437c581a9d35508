! Forward-mode derivatives with dual numbers: generic names that extend the
! intrinsic SIN, EXP, ABS and SQRT (the intrinsics still taken for REAL
! arguments), elemental defined operators mixing the type with REAL(8) and
! INTEGER, over arrays too, and a linked list built by a POINTER-valued
! function and searched with a defined .GT.
module dual_numbers
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  type dual
    real(dp) :: v, d
  end type
  interface sin
    module procedure dsin
  end interface
  interface exp
    module procedure dexp
  end interface
  interface abs
    module procedure dabs_
  end interface
  interface sqrt
    module procedure dsqrt_
  end interface
  interface operator(*)
    module procedure dmul, dmul_r, rmul_d
  end interface
  interface operator(+)
    module procedure dadd, dadd_r
  end interface
  interface operator(/)
    module procedure ddiv
  end interface
  interface operator(**)
    module procedure dpow_i
  end interface
  interface operator(.gt.)
    module procedure dgt
  end interface
  type dlist
    type(dual) :: item
    type(dlist), pointer :: next => null()
  end type
contains
  elemental type(dual) function dsin(a)
    type(dual), intent(in) :: a
    dsin = dual(sin(a%v), cos(a%v) * a%d)
  end function
  elemental type(dual) function dexp(a)
    type(dual), intent(in) :: a
    dexp = dual(exp(a%v), exp(a%v) * a%d)
  end function
  elemental type(dual) function dabs_(a)
    type(dual), intent(in) :: a
    dabs_ = dual(abs(a%v), sign(1.0_dp, a%v) * a%d)
  end function
  elemental type(dual) function dsqrt_(a)
    type(dual), intent(in) :: a
    dsqrt_ = dual(sqrt(a%v), 0.5_dp * a%d / sqrt(a%v))
  end function
  elemental type(dual) function dmul(a, b)
    type(dual), intent(in) :: a, b
    dmul = dual(a%v * b%v, a%d * b%v + a%v * b%d)
  end function
  elemental type(dual) function dmul_r(a, r)
    type(dual), intent(in) :: a
    real(dp), intent(in) :: r
    dmul_r = dual(a%v * r, a%d * r)
  end function
  elemental type(dual) function rmul_d(r, a)
    real(dp), intent(in) :: r
    type(dual), intent(in) :: a
    rmul_d = dual(a%v * r, a%d * r)
  end function
  elemental type(dual) function dadd(a, b)
    type(dual), intent(in) :: a, b
    dadd = dual(a%v + b%v, a%d + b%d)
  end function
  elemental type(dual) function dadd_r(a, r)
    type(dual), intent(in) :: a
    real(dp), intent(in) :: r
    dadd_r = dual(a%v + r, a%d)
  end function
  elemental type(dual) function ddiv(a, b)
    type(dual), intent(in) :: a, b
    ddiv = dual(a%v / b%v, (a%d * b%v - a%v * b%d) / b%v**2)
  end function
  elemental type(dual) function dpow_i(a, n)
    type(dual), intent(in) :: a
    integer, intent(in) :: n
    dpow_i = dual(a%v**n, n * a%v**(n - 1) * a%d)
  end function
  elemental logical function dgt(a, b)
    type(dual), intent(in) :: a, b
    dgt = a%v > b%v
  end function
  function push(head, x) result(newhead)
    type(dlist), pointer :: head, newhead
    type(dual), intent(in) :: x
    allocate(newhead)
    newhead%item = x
    newhead%next => head
  end function
  function largest(head) result(p)
    type(dlist), pointer :: head, p, q
    p => head
    q => head
    do while (associated(q))
      if (q%item > p%item) p => q
      q => q%next
    end do
  end function
end module

program e2e_dual_number_derivatives
  use dual_numbers
  implicit none
  type(dual) :: x, y, xs(5), ys(5)
  type(dlist), pointer :: head, big, tmp
  integer :: i, n
  x = dual(0.7_dp, 1.0_dp)
  y = sin(x) * exp(x) + x**3 / sqrt(x + 2.0_dp)
  write(*,'(a,2f18.12)') 'f ', y
  write(*,'(a,2f18.12)') 'abs', abs(dual(-1.5_dp, 1.0_dp)), abs(-2.5_dp), 0.0_dp
  write(*,'(a,f18.12)') 'intr', sin(0.7_dp) * exp(0.7_dp) + sqrt(4.0_dp)
  xs = (/ (dual(0.25_dp * i, 1.0_dp), i = 1, 5) /)
  ys = 2.0_dp * sin(xs) * xs + xs**2
  write(*,'(5f10.5)') ys%v
  write(*,'(5f10.5)') ys%d
  write(*,'(5l2)') ys > xs
  nullify(head)
  do i = 1, 5
    head => push(head, ys(i) + real(mod(i * 3, 5), dp))
  end do
  big => largest(head)
  write(*,'(a,2f10.5)') 'big', big%item
  n = 0
  tmp => head
  do while (associated(tmp))
    n = n + 1
    write(*,'(i3,2f10.5)') n, tmp%item
    tmp => tmp%next
  end do
  do while (associated(head))
    tmp => head%next
    deallocate(head)
    head => tmp
  end do
  write(*,'(a,l2)') 'empty', .not. associated(head)
end program e2e_dual_number_derivatives
