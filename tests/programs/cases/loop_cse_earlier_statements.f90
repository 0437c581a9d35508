! Loop load CSE: a store, an index change or a call in an earlier statement
! of the load's block comes between the load and the value carried from
! the previous trip.
module lcse_stmt_m
  implicit none
  integer :: g(10)
contains
  subroutine bump(j)
    integer, intent(in) :: j
    g(j) = g(j) + 100
  end subroutine
  subroutine other_element(n, j, k, s)
    integer, intent(in) :: n, j, k
    integer, intent(out) :: s
    integer :: a(10), i, jj, kk
    a = 1
    jj = j
    kk = k
    s = 0
    do i = 1, n
       a(jj) = a(jj) + 10
       s = s + a(kk)
    end do
  end subroutine
  subroutine index_change(n, s)
    integer, intent(in) :: n
    integer, intent(out) :: s
    integer :: a(10), i, kk
    do i = 1, 10
       a(i) = i * i
    end do
    kk = 1
    s = 0
    do i = 1, n
       kk = mod(i, 3) + 1
       s = s + a(kk)
    end do
  end subroutine
  subroutine with_call(n, j, s)
    integer, intent(in) :: n, j
    integer, intent(out) :: s
    integer :: i, jj
    g = 1
    jj = j
    s = 0
    do i = 1, n
       call bump(jj)
       s = s + g(jj)
    end do
  end subroutine
end module
program lcse_earlier_statements
  use lcse_stmt_m
  implicit none
  integer :: s
  call other_element(4, 3, 3, s)
  print '(a,i0)', 'other element: ', s
  call index_change(7, s)
  print '(a,i0)', 'index change: ', s
  call with_call(3, 2, s)
  print '(a,i0)', 'with call: ', s
end program
