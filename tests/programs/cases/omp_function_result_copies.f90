! A function result the caller's storage holds (an array, of run-time
! bounds too, CHARACTER, of a length computed at entry too, COMPLEX or
! derived-type result) in a data-sharing clause of a region of its
! function, or of a region in an internal procedure of it: each thread's
! copy is its own storage, FIRSTPRIVATE copies take the result's value,
! REDUCTION copies are combined into it and PRIVATE copies leave it as it
! was. So for a scalar CHARACTER dummy of a length computed at entry.
module result_copies
  implicit none
  type pair
    integer :: a, b
  end type pair
contains
  function first_array(n) result(v)
    integer, intent(in) :: n
    integer :: v(4), bad
    v = (/ 7, 8, 9, n /)
    bad = 0
!$omp parallel firstprivate(v) reduction(+:bad)
    if (any(v /= (/ 7, 8, 9, n /))) bad = bad + 1
    v = -1
!$omp end parallel
    v(1) = v(1) + bad
  end function first_array

  function summed_array(n) result(v)
    integer, intent(in) :: n
    integer :: v(3), i
    v = 1
!$omp parallel do reduction(+:v)
    do i = 1, n
      v(mod(i, 3) + 1) = v(mod(i, 3) + 1) + i
    end do
  end function summed_array

  function private_array(n) result(v)
    integer, intent(in) :: n
    integer :: v(3), seen
    v = n
    seen = 0
!$omp parallel private(v) reduction(max:seen)
    v = 99
    seen = max(seen, v(2))
!$omp end parallel
    v(3) = v(3) + seen
  end function private_array

  function host_reduction(n) result(v)
    integer, intent(in) :: n
    integer :: v(2)
    v = 0
    call add_up()
  contains
    subroutine add_up()
      integer :: i
!$omp parallel do reduction(+:v)
      do i = 1, n
        v(1) = v(1) + 1
        v(2) = v(2) + i
      end do
    end subroutine add_up
  end function host_reduction

  function first_adjustable(n) result(v)
    integer, intent(in) :: n
    integer :: v(n), bad
    v = 3
    bad = 0
!$omp parallel firstprivate(v) reduction(+:bad)
    if (size(v) /= n .or. any(v /= 3)) bad = bad + 1
    v = 0
!$omp end parallel
    v(n) = v(n) + bad
  end function first_adjustable

  function echoed(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: bad, i
    r = s
    bad = 0
!$omp parallel firstprivate(r) reduction(+:bad)
    if (r /= s .or. len(r) /= len(s)) bad = bad + 1
    r = 'x'
!$omp end parallel
!$omp parallel do lastprivate(r)
    do i = 1, 3
      r = s(i:)
    end do
    if (bad /= 0) r = 'bad'
  end function echoed

  subroutine length_dummy(c, n)
    integer, intent(in) :: n
    character(len=n), intent(inout) :: c
    integer :: bad, i
    bad = 0
!$omp parallel firstprivate(c) reduction(+:bad)
    if (c /= 'hello' .or. len(c) /= n) bad = bad + 1
    c = 'x'
!$omp end parallel
!$omp parallel private(c)
    c = 'y'
!$omp end parallel
    if (bad /= 0) c = 'bad'
    print '(a, 1x, a)', 'dummy', c
!$omp parallel do lastprivate(c)
    do i = 1, 4
      c = repeat(achar(iachar('0') + i), n)
    end do
    print '(a, 1x, a)', 'dummy', c
  end subroutine length_dummy

  character(len=4) function first_name(n)
    integer, intent(in) :: n
    integer :: bad
    first_name = 'abcd'
    bad = 0
!$omp parallel firstprivate(first_name) reduction(+:bad)
    if (first_name /= 'abcd') bad = bad + 1
    first_name = 'zzzz'
!$omp end parallel
    if (bad /= 0 .or. n < 0) first_name = 'bad'
  end function first_name

  character(len=5) function last_name(n)
    integer, intent(in) :: n
    integer :: i
    last_name = 'qqqqq'
!$omp parallel do lastprivate(last_name)
    do i = 1, n
      write (last_name, '(i5)') i * 11
    end do
  end function last_name

  complex function summed_complex(n)
    integer, intent(in) :: n
    integer :: i
    summed_complex = (1.0, 2.0)
!$omp parallel do reduction(+:summed_complex)
    do i = 1, n
      summed_complex = summed_complex + (1.0, 0.5)
    end do
  end function summed_complex

  type(pair) function first_pair(n)
    integer, intent(in) :: n
    integer :: bad
    first_pair = pair(3, n)
    bad = 0
!$omp parallel firstprivate(first_pair) reduction(+:bad)
    if (first_pair%a /= 3 .or. first_pair%b /= n) bad = bad + 1
    first_pair%a = -5
!$omp end parallel
    first_pair%a = first_pair%a + bad
  end function first_pair
end module result_copies

program omp_function_result_copies
  use result_copies
  implicit none
  type(pair) :: p
  character(len=5) :: word
  print '(a, 4i4)', 'first', first_array(5)
  print '(a, 3i4)', 'summed', summed_array(10)
  print '(a, 3i4)', 'private', private_array(2)
  print '(a, 2i4)', 'host', host_reduction(6)
  print '(a, 1x, a)', 'name', first_name(1)
  print '(a, 1x, a)', 'last', last_name(7)
  print '(a, 2f6.1)', 'complex', summed_complex(4)
  print '(a, 3i4)', 'adjustable', first_adjustable(3)
  print '(a, 1x, a, a)', 'echoed', echoed('abcdef'), '|'
  word = 'hello'
  call length_dummy(word, 5)
  p = first_pair(6)
  print '(a, 2i4)', 'pair', p%a, p%b
end program omp_function_result_copies
