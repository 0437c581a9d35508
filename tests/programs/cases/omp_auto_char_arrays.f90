! Automatic CHARACTER arrays of run-time length in FIRSTPRIVATE,
! LASTPRIVATE and COPYPRIVATE: arrays of constant and of run-time shape,
! each thread's copy with storage of its own, on a PARALLEL, a PARALLEL
! DO, a DO met again and again, a SECTIONS and a SINGLE; the originals
! change only by LASTPRIVATE, the private copies of a region by COPYPRIVATE.
module omp_auto_char_arrays_work
contains
  subroutine work(n, m, out)
    integer, intent(in) :: n, m
    character(len=*), intent(out) :: out(4)
    character(len=n) :: w(3)
    character(len=n + 1) :: v(m)
    integer :: i, k, s
    logical :: ok
    w = (/ 'abcdef', 'ghijkl', 'mnopqr' /)
    v = 'xyzxyzxyz'
    ok = .true.
    s = 0
!$omp parallel firstprivate(w, v) reduction(.and.:ok) reduction(+:s)
    ok = ok .and. w(2) == 'ghij' .and. len(w) == n .and. size(v) == m .and. v(m) == 'xyzxy'
    w(2) = 'zzzz'
    v = '-'
    s = s + 1
!$omp end parallel
    out(1) = w(2) // v(m)
!$omp parallel do firstprivate(w) lastprivate(w, v) reduction(.and.:ok)
    do i = 1, 6
      ok = ok .and. (w(3) == 'mnop' .or. w(3)(1:1) == achar(iachar('0') + i - 1))
      w(3)(1:1) = achar(iachar('0') + i)
      v = repeat(achar(iachar('a') + i), n + 1)
    end do
!$omp end parallel do
    out(2) = w(3) // v(1)
    do k = 1, 2
!$omp parallel reduction(.and.:ok)
!$omp do firstprivate(v) lastprivate(v)
      do i = 1, 4
        ok = ok .and. (v(1)(1:2) == merge('gg', '04', k == 1) .or. &
             v(1)(1:2) == achar(iachar('0') + k - 1) // achar(iachar('0') + i - 1))
        v(1)(1:2) = achar(iachar('0') + k - 1) // achar(iachar('0') + i)
        v(m)(n + 1:) = achar(iachar('A') + i + k)
      end do
!$omp end do
!$omp sections lastprivate(w)
!$omp section
      w = 'S1'
!$omp section
      w = 'S2'
!$omp end sections
!$omp end parallel
    end do
    out(3) = v(1) // v(m) // w(1)
!$omp parallel private(w) reduction(.and.:ok)
!$omp single
    w = (/ 'p', 'q', 'r' /)
    w(2)(n:n) = '!'
!$omp end single copyprivate(w)
    ok = ok .and. w(1) == 'p' .and. w(2) == 'q  !' .and. w(3) == 'r'
!$omp end parallel
    out(4) = w(1) // w(2)
    print '(L2, I2)', ok, s / s
  end subroutine
end module
program omp_auto_char_arrays
  use omp_auto_char_arrays_work
  character(len=12) :: out(4)
  call work(4, 2, out)
  print '(4(A, "|"))', out
end program
