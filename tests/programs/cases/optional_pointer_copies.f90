! A whole OPTIONAL POINTER (or ALLOCATABLE) dummy array passed on to an
! explicit-shape or assumed-size dummy: present, its target goes through a
! contiguous copy given back (strided, reversed, 2-D CHARACTER targets); absent,
! the callee sees it absent (an OPTIONAL assumed-shape dummy too), also
! from an internal procedure of the dummy's own procedure. gfortran
! crashes on the absent ones: their lines are those of a call with the
! argument left out.
module optional_pointer_copies_m
contains
  subroutine bump(n, a)
    integer :: n
    real, optional :: a(n)
    if (present(a)) then
      print '(a,8f5.0)', ' in:', a
      a = a + 100.
    else
      print '(a)', ' absent'
    end if
  end subroutine
  subroutine label(n, c)
    integer :: n
    character(len=*), optional :: c(*)
    integer :: i
    if (present(c)) then
      print '(a,4(1x,a))', ' in:', c(1:n)
      do i = 1, n
        c(i)(1:1) = '*'
      end do
    else
      print '(a)', ' absent'
    end if
  end subroutine
  subroutine shaped(a)
    real, optional :: a(:)
    if (present(a)) then
      print '(a,i2,8f5.0)', ' shaped:', size(a), a
    else
      print '(a)', ' shaped absent'
    end if
  end subroutine
  subroutine pass(n, p, s, q)
    integer :: n
    real, optional, pointer :: p(:)
    character(len=*), optional, pointer :: s(:, :)
    real, optional, allocatable :: q(:)
    call bump(n, p)
    call label(2 * min(n, 2), s)
    call bump(min(n, 2), q)
    call shaped(p)
    call shaped(q)
    call inner()
  contains
    subroutine inner()
      call bump(min(n, 1), p)
    end subroutine
  end subroutine
end module

program optional_pointer_copies
  use optional_pointer_copies_m
  real, target :: r(8)
  character(len=2), target :: t(3, 2)
  real, pointer :: p(:)
  character(len=2), pointer :: s(:, :)
  real, allocatable :: q(:)
  integer :: i
  r = (/ (real(i), i = 1, 8) /)
  t = reshape((/ 'a1', 'b1', 'c1', 'a2', 'b2', 'c2' /), (/ 3, 2 /))
  allocate(q(2))
  q = (/ 9.0, 10.0 /)
  p => r(1:8:2)
  s => t(1:3:2, :)
  call pass(4, p, s, q)
  print '(8f5.0)', r
  print '(6(1x,a))', t
  print '(2f5.0)', q
  p => r(8:1:-3)
  call pass(3, p)
  print '(8f5.0)', r
  call pass(0)
end program
