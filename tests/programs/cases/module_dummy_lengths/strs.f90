! Procedures whose CHARACTER dummies and results have lengths, and whose
! dummies and results have bounds, that are expressions of other dummies.
module strs
  implicit none
  integer, parameter :: extra = 2
contains
  subroutine fill(n, c)
    integer, intent(in) :: n
    character(len=n), intent(out) :: c
    c = repeat('x', n)
  end subroutine
  function grow(n) result(r)
    integer, intent(in) :: n
    character(len=n+1) :: r
    r = repeat('y', n+1)
  end function
  subroutine pair(a, k, b)
    character(len=*), intent(in) :: a
    integer, intent(in) :: k
    character(len=2*k+extra), intent(inout) :: b
    b = a // b
    print '(a,i0,a)', '[', len(b), '] ' // b
  end subroutine
  subroutine same(a, b)
    character(len=*), intent(in) :: a
    character(len=len(a)) :: b(:)
    b = a
    print '(i0,1x,i0)', len(b), size(b)
  end subroutine
  subroutine point(n, p)
    integer, intent(in) :: n
    character(len=n), pointer :: p
    allocate(p)
    p = 'pointer-target'
  end subroutine
  subroutine keep(n, q)
    integer, intent(in) :: n
    character(len=n), allocatable, intent(inout) :: q(:)
    if (allocated(q)) deallocate(q)
    allocate(q(n))
    q = 'abcdefgh'
  end subroutine
  subroutine table(n, m, a)
    integer, intent(in) :: n, m
    real, intent(inout) :: a(n, m+1)
    a(n, m+1) = a(n, m+1) + sum(a(:, 1))
  end subroutine
  function square(n, m) result(r)
    integer, intent(in) :: n, m
    integer :: r(n, m+1)
    integer :: i, j
    do j = 1, m+1
      do i = 1, n
        r(i, j) = 10*i + j
      end do
    end do
  end function
end module

