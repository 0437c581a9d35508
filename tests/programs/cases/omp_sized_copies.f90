! Private copies of run-time size and length: an automatic array, an
! automatic CHARACTER and an assumed-length CHARACTER dummy in a DO's, a
! SECTIONS' and a SINGLE's own PRIVATE clause (inside a region and in an
! orphaned DO met again and again), and in FIRSTPRIVATE, LASTPRIVATE and
! COPYPRIVATE clauses. The caller's variables keep their values where the
! clauses say so.
module omp_sized_copies_work
contains
  subroutine orphan(c, n, total)
    character(len=*), intent(inout) :: c
    integer, intent(in) :: n
    integer, intent(inout) :: total
    real :: w(n, 2)
    character(len=n+4) :: t
    integer :: i
    w = -5.0
    t = 'keep'
!$omp do private(w, t, c) reduction(+:total)
    do i = 1, 12
      w = real(i)
      t = repeat('y', mod(i, n) + 1)
      c = repeat('z', i)
      total = total + int(sum(w)) + len_trim(t) + len_trim(c) + len(t)
    end do
!$omp end do
!$omp single private(w)
    w = 1.0
    total = total + int(sum(w))
!$omp end single
    if (w(1, 1) /= -5.0 .or. t /= 'keep') total = -1000
  end subroutine

  subroutine constructs(c, n, total)
    character(len=*), intent(inout) :: c
    integer, intent(in) :: n
    integer, intent(out) :: total
    character(len=n) :: t
    real :: tmp(n)
    integer :: i
    total = 0
    t = 'orig'
    tmp = -1
!$omp parallel reduction(+:total)
!$omp do private(t, tmp, c)
    do i = 1, 8
      t = repeat('x', i)
      tmp = real(i)
      c = 'abcde'
      total = total + len_trim(t) + int(sum(tmp)) + len(c)
    end do
!$omp end do
!$omp sections private(tmp, c)
!$omp section
    tmp = 2.0
    c = 'q'
    total = total + int(sum(tmp)) + len_trim(c)
!$omp section
    tmp = 3.0
    total = total + int(sum(tmp))
!$omp end sections
!$omp single private(t)
    t = 'single'
    total = total + len_trim(t)
!$omp end single
!$omp end parallel
    print '(A, 1X, A, F6.1, I6)', t, c, tmp(1), total
  end subroutine

  subroutine clauses(c, n, total, ok)
    use omp_lib
    character(len=*), intent(inout) :: c
    integer, intent(in) :: n
    integer, intent(out) :: total
    logical, intent(out) :: ok
    real :: w(n)
    character(len=n) :: t
    integer :: i
    w = 2.0
    t = repeat('a', n)
    total = 0
    ok = .true.
!$omp parallel firstprivate(w, t, c) reduction(+:total) reduction(.and.:ok)
    ok = ok .and. all(w == 2.0) .and. t == repeat('a', n) .and. c == 'hello'
    w = real(omp_get_thread_num())
    t = 'x'
    c = 'y'
!$omp end parallel
    ok = ok .and. all(w == 2.0) .and. c == 'hello'
!$omp parallel reduction(+:total) reduction(.and.:ok)
!$omp do firstprivate(w, c) lastprivate(w, t, c)
    do i = 1, 10
      ok = ok .and. w(n) == 2.0 .and. c(2:5) == 'ello'
      total = total + int(w(n)) * n + i
      w(1) = real(i)
      t = repeat(achar(iachar('0') + mod(i, 10)), n)
      c(1:1) = achar(iachar('A') + i)
    end do
!$omp end do
!$omp end parallel
    print '(2F8.1, 1X, A, 1X, A)', w(1), w(n), t, c
!$omp parallel private(w, t) reduction(.and.:ok)
!$omp single
    w = 7.0
    t = 'single'
!$omp end single copyprivate(w, t)
    ok = ok .and. all(w == 7.0) .and. t == 'single'
!$omp end parallel
!$omp parallel reduction(.and.:ok)
!$omp sections firstprivate(t) lastprivate(t)
!$omp section
    ok = ok .and. len(t) == n
    t = 'first'
!$omp section
    ok = ok .and. len(t) == n
    t = 'last'
!$omp end sections
!$omp end parallel
    print '(A)', t
  end subroutine
end module

program omp_sized_copies
  use omp_sized_copies_work
  character(len=5) :: word
  character(len=3) :: s
  integer :: total, k, n
  logical :: ok
  word = 'hello'
  call constructs(word, 9, total)
  call clauses(word, 8, total, ok)
  print '(L2, I8, 1X, A)', ok, total, word
  s = 'abc'
  total = 0
!$omp parallel reduction(+:total) private(k, n)
  do k = 1, 5
    n = k + 1
    call orphan(s, n, total)
  end do
!$omp end parallel
  print '(A, I8)', s, total
end program
