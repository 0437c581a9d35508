! A load that runs on no trip of its loop stays in the loop when the index
! changed in an earlier statement of a block before the loop: the same
! element read before that change proves nothing.
module guarded_load_m
  implicit none
contains
  subroutine run(m, n, far, s)
    integer, intent(in) :: m, n, far
    integer, intent(out) :: s
    integer(1) :: a(10)
    integer :: k, j
    a = 7
    k = 2 * m - 1
    s = 0
    if (a(k) > n) then
       k = k + far
       s = s + 1
       do j = 1, n
          if (j > 100) s = s + a(k)
       end do
    end if
  end subroutine
end module
program guarded_load_after_statements
  use guarded_load_m
  implicit none
  integer :: s
  call run(1, 5, 200000000, s)
  print '(a,i0)', 's = ', s
end program
