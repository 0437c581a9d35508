! Elemental references of derived-type results (defined operators among
! them) as actual arguments of other procedures: assumed-shape,
! explicit-shape and assumed-size dummies, sections and rank 2, inside
! array statements and scalar expressions, results of types with
! allocatable components, CHARACTER results beside them.
module elemental_derived_actual_procs
  implicit none
  type vec3
    real(8) :: c(3)
  end type
  type bag
    integer, allocatable :: v(:)
  end type
  interface operator(+)
    module procedure vadd
  end interface
  interface twice
    module procedure twice_v, twice_i
  end interface
contains
  elemental function vadd(a, b) result(r)
    type(vec3), intent(in) :: a, b
    type(vec3) :: r
    r%c = a%c + b%c
  end function
  elemental function scaled(a, k) result(r)
    type(vec3), intent(in) :: a
    integer, intent(in) :: k
    type(vec3) :: r
    r%c = a%c * k
  end function
  elemental function twice_v(a) result(r)
    type(vec3), intent(in) :: a
    type(vec3) :: r
    r%c = 2 * a%c
  end function
  elemental integer function twice_i(a)
    integer, intent(in) :: a
    twice_i = 2 * a
  end function
  elemental function tag(n) result(s)
    integer, intent(in) :: n
    character(len=4) :: s
    write (s, '(a,i3.3)') 'x', n
  end function
  elemental function filled(n) result(b)
    integer, intent(in) :: n
    type(bag) :: b
    integer :: i
    allocate (b%v(n))
    b%v = (/ (10 * i + n, i = 1, n) /)
  end function
  function centroid(vs) result(c)
    type(vec3), intent(in) :: vs(:)
    type(vec3) :: c
    integer :: k
    do k = 1, 3
      c%c(k) = sum(vs%c(k)) / size(vs)
    end do
  end function
  function doubled(vs) result(r)
    type(vec3), intent(in) :: vs(:)
    type(vec3) :: r(size(vs))
    integer :: k
    do k = 1, 3
      r%c(k) = 2 * vs%c(k)
    end do
  end function
  real(8) function total(vs)
    type(vec3), intent(in) :: vs(:)
    total = sum(vs%c(1)) + sum(vs%c(2)) + sum(vs%c(3))
  end function
  subroutine show_assumed(vs)
    type(vec3), intent(in) :: vs(:)
    print '(a,i2/(3f6.1))', 'assumed', size(vs), vs
  end subroutine
  subroutine show_explicit(vs, n)
    integer, intent(in) :: n
    type(vec3), intent(in) :: vs(n)
    print '(a,i2/(3f6.1))', 'explicit', n, vs
  end subroutine
  subroutine show_size(vs, n)
    integer, intent(in) :: n
    type(vec3), intent(in) :: vs(*)
    print '(a,i2/(3f6.1))', 'size', n, vs(1:n)
  end subroutine
  subroutine show_rank2(vs, n, m)
    integer, intent(in) :: n, m
    type(vec3), intent(in) :: vs(n, m)
    print '(a,2i2/(3f6.1))', 'rank2', shape(vs), vs
  end subroutine
  subroutine show_words(w, n)
    integer, intent(in) :: n
    character(len=*), intent(in) :: w(n)
    print '(a,2i2,1x,10a)', 'words', n, len(w), w
  end subroutine
  subroutine show_bags(b)
    type(bag), intent(in) :: b(:)
    integer :: k
    do k = 1, size(b)
      print '(a,i2,":",5i4)', 'bag', size(b(k)%v), b(k)%v
    end do
  end subroutine
  integer function bag_total(b, n)
    integer, intent(in) :: n
    type(bag), intent(in) :: b(n)
    integer :: k
    bag_total = 0
    do k = 1, n
      bag_total = bag_total + sum(b(k)%v)
    end do
  end function
end module

program elemental_derived_actuals
  use elemental_derived_actual_procs
  implicit none
  type(vec3) :: p(3), q(3), m(2, 3), c
  integer :: k, n(3), round, sums
  real(8) :: r(3)
  do k = 1, 3
    p(k)%c = k
  end do
  m = reshape((/ p, p /), (/ 2, 3 /))
  n = (/ 1, 2, 3 /)
  q = vadd(p, p)
  call show_assumed(vadd(p, p))
  c = centroid(p + p)
  print '(3f6.1)', c
  call show_assumed(p(1:3:2) + p(3:1:-2))
  call show_assumed(twice(p))
  call show_assumed(vadd(p(1:0), p(1:0)))
  call show_explicit(vadd(p, p(1)), 3)
  call show_size(scaled(p, n), 3)
  call show_size(p + scaled(p, 2), 3)
  call show_rank2(m + m, 2, 3)
  call show_words(tag(n + 10), 3)
  call show_words(tag(n) // '!', 3)
  ! In array statements and scalar expressions.
  q = doubled(p + p)
  print '(9f5.1)', q
  r = total(p + p) * n
  print '(3f7.1)', r
  q(2:3) = vadd(p(1:2), doubled(p(2:3) + p(1:2)))
  print '(9f5.1)', q
  print '(f8.1)', total(scaled(p, n) + vadd(p, p)) + 1
  ! Results that own storage, released after each statement.
  call show_bags(filled(n))
  sums = 0
  do round = 1, 200
    sums = sums + bag_total(filled(n + round), 3)
  end do
  print '(i10)', sums
end program
