! Argument checks (-Ha) that need the interface of the call: a procedure
! whose dummies need an explicit interface called without one (1569, and
! no 313 for its missing OPTIONAL argument), an assumed-shape dummy of
! another rank (1570) or CHARACTER length (1571) than the actual, and a
! CHARACTER function of another length than the caller declares (312).
! OPTIONAL arguments omitted with an explicit interface, and assumed-shape
! dummies that agree, are silent.
program checks_interfaces
  implicit none
  interface
    subroutine optional_last(i, j)
      integer :: i
      integer, optional :: j
    end subroutine optional_last
    subroutine shaped(x)
      real :: x(:,:)
    end subroutine shaped
    subroutine lengths(s)
      character(len=3) :: s(:)
    end subroutine lengths
  end interface
  real :: a(2,3)
  character(len=3) :: s(2)
  character(len=4) :: cf, c4
  external cf
  a = 1.0
  s = 'abc'
  call optional_last(1)
  call optional_last(2, 3)
  call needs_interface(4)
  call shaped(a)
  call lengths(s)
  c4 = cf(1)
  print *, c4(1:2)
  print *, 'end'
end program checks_interfaces

subroutine optional_last(i, j)
  integer :: i
  integer, optional :: j
  print *, 'optional', i, present(j)
end subroutine optional_last

subroutine needs_interface(i, j)
  integer :: i
  integer, optional :: j
  print *, 'needs', i
end subroutine needs_interface

subroutine shaped(x)
  real :: x(:)
  print *, 'shaped', x(1)
end subroutine shaped

subroutine lengths(s)
  character(len=5) :: s(:)
  print *, 'lengths', size(s)
end subroutine lengths

character(len=2) function cf(k)
  integer :: k
  cf = 'ab'
end function cf
