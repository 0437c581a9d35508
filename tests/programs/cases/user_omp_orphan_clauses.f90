! Orphaned work-sharing with clauses: REDUCTION into a variable shared
! by the caller's region, LASTPRIVATE and FIRSTPRIVATE in called
! procedures, CHARACTER dummies and a module's THREADPRIVATE variable.
module orph_state
  implicit none
  integer, save :: tcount = 0
!$omp threadprivate(tcount)
  integer :: t
  character(len=8) :: w
contains
  subroutine add_range(lo, hi, total)
    integer, intent(in) :: lo, hi
    integer, intent(inout) :: total
    integer :: i
!$omp do reduction(+:total)
    do i = lo, hi
      total = total + i
      tcount = tcount + 1
    end do
!$omp end do
  end subroutine add_range

  subroutine last_value(n, lastv)
    integer, intent(in) :: n
    integer, intent(out) :: lastv
    integer :: i
!$omp do lastprivate(t)
    do i = 1, n
      t = i * i - 1
    end do
!$omp end do
    lastv = t
  end subroutine last_value

  subroutine tagged(word, n, hits)
    character(len=*), intent(in) :: word
    integer, intent(in) :: n
    integer, intent(inout) :: hits
    integer :: i
!$omp single
    w = word
!$omp end single
!$omp do firstprivate(w) reduction(+:hits)
    do i = 1, n
      if (w(2:5) == word(2:5)) hits = hits + len_trim(w)
      w(1:1) = 'z'
    end do
!$omp end do
  end subroutine tagged
end module orph_state

program user_omp_orphan_clauses
  use orph_state
  use omp_lib
  implicit none
  integer :: total, lastv, hits, counted

  total = 0; hits = 0; counted = 0
!$omp parallel shared(total, lastv, hits) reduction(+:counted)
  tcount = 0
  call add_range(1, 200, total)
  call add_range(-50, 50, total)
  call last_value(17, lastv)
  call tagged('abcde  ', 30, hits)
  counted = counted + tcount
!$omp end parallel
  print *, 'total', total
  print *, 'last', lastv
  print *, 'hits', hits, ' ', w
  print *, 'counted', counted

  ! the same procedures outside any region
  total = 0; hits = 0
  call add_range(1, 10, total)
  call last_value(5, lastv)
  call tagged('wxyzv', 4, hits)
  print *, 'serial', total, lastv, hits
end program user_omp_orphan_clauses
