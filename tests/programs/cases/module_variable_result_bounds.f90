! Array and CHARACTER results (and a CHARACTER dummy) of module procedures
! whose bounds or length name the module's variables, used from another
! unit: the module file keeps the expressions, and the caller reads the
! variables when the call is made, also when the USE does not make them
! visible or renames them.
module result_sizes
  implicit none
  integer :: nm = 3, lm = 4
  integer :: extra = 2
contains
  function mf(x) result(r)
    real :: x
    real :: r(nm)
    r = x
  end function
  function mg(k) result(r)
    integer :: k
    integer :: r(nm + 1 : 2 * nm + k)
    integer :: i
    r = (/ (i, i = nm + 1, 2 * nm + k) /)
  end function
  function mc() result(r)
    character(len=lm) :: r
    r = 'abcdefgh'
  end function
  function mw(n) result(r)
    integer :: n
    character(len=max(lm, 1) + extra) :: r(n)
    r = 'pqrstuvw'
  end function
  function mt(s) result(k)
    character(len=lm) :: s
    integer :: k
    k = len(s)
  end function
  subroutine set(n, l)
    integer :: n, l
    nm = n
    lm = l
  end subroutine
end module

program module_variable_result_bounds
  use result_sizes, only: mf, mg, mc, mw, set
  implicit none
  integer :: k
  print '(I3,3F5.1)', size(mf(1.0)), mf(2.0)
  print '(4I4)', lbound(mg(0), 1), ubound(mg(0), 1), size(mg(1)), sum(mg(1))
  print '(3A,I3)', '[', mc(), ']', len(mc())
  k = len(mw(1))
  print '(4A,I3)', '[', mw(2), ']', k
  call set(5, 2)
  print '(I3,5F5.1)', size(mf(1.0)), mf(3.0)
  print '(3I4)', size(mg(2)), minval(mg(2)), maxval(mg(2))
  print '(3A,I3)', '[', mc(), ']', len(mc())
  k = len(mw(1))
  print '(4A,I3)', '[', mw(2), ']', k
  call other()
contains
  subroutine other()
    use result_sizes, only: size_of_result => nm, mf, mt
    size_of_result = 2
    print '(I3,2F5.1,I3)', size(mf(1.0)), mf(4.0), mt('xyzuvw')
  end subroutine
end program
