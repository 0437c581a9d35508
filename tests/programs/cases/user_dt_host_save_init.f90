! Internal procedures reading and changing their host's variables
! (scalars, arrays, derived types, dummies), SAVE of locals and of
! derived-type locals, and default initialisation applied on every entry
! of a procedure whose locals are not saved, and to INTENT(OUT) dummies.
module counters
  implicit none
  type tally
    integer :: n = 0
    real :: total = 0.0
    character(len=6) :: label = 'none'
  end type tally
  integer :: module_calls = 0
contains
  subroutine record(x, label)
    real, intent(in) :: x
    character(len=*), intent(in) :: label
    type(tally), save :: kept
    type(tally) :: fresh
    integer, save :: calls = 0
    integer :: visits = 0           ! implies SAVE
    calls = calls + 1
    visits = visits + 2
    module_calls = module_calls + 1
    call add(kept)
    call add(fresh)
    write (*, '(a,i2,i3,2(1x,a6,i2,f7.2))') 'record', calls, visits, &
         kept%label, kept%n, kept%total, fresh%label, fresh%n, fresh%total
  contains
    subroutine add(t)
      type(tally), intent(inout) :: t
      t%n = t%n + 1
      t%total = t%total + x
      t%label = label
    end subroutine add
  end subroutine record

  subroutine reset(t)
    type(tally), intent(out) :: t
    ! t starts from the default values
    t%n = t%n + 100
  end subroutine reset

  real function running_mean(x)
    real, intent(in) :: x
    real, save :: s = 0.0
    integer, save :: k = 0
    k = k + 1
    s = s + x
    running_mean = s / k
  end function running_mean
end module counters

program host_save_init
  use counters
  implicit none
  real :: a(6)
  integer :: i, nbig
  type(tally) :: t, arr(3)
  character(len=20) :: trace

  a = (/ 3.0, -1.0, 4.0, 1.5, -5.0, 9.0 /)
  nbig = 0
  trace = ''
  call scan_host(2.0)
  write (*, '(a,i0,a,a)') 'big ', nbig, ' trace ', trim(trace)
  call clip(0.0, 4.0)
  write (*, '(a,6f6.1)') 'clipped', a
  write (*, '(a,f8.3)') 'norm', norm()

  call record(1.0, 'one')
  call record(2.5, 'two')
  call record(-0.5, 'three')
  write (*, '(a,i0)') 'module calls ', module_calls

  t%n = 7
  t%total = 1.0
  t%label = 'mine'
  call reset(t)
  write (*, '(a,i4,f6.2,1x,a)') 'reset', t%n, t%total, t%label
  arr(2)%n = 5
  call reset(arr(2))
  write (*, '(a,3i4,3(1x,a))') 'arr', arr%n, arr%label

  do i = 1, 4
    write (*, '(a,f8.3)') 'mean', running_mean(real(i * i))
  end do
  write (*, '(a,i0)') 'counted ', counted(a > 1.0)
contains
  subroutine scan_host(limit)
    real, intent(in) :: limit
    integer :: j
    do j = 1, size(a)
      if (a(j) > limit) then
        nbig = nbig + 1
        trace = trim(trace) // achar(iachar('0') + j)
      end if
    end do
  end subroutine scan_host

  subroutine clip(lo, hi)
    real, intent(in) :: lo, hi
    where (a < lo) a = lo
    where (a > hi) a = hi
  end subroutine clip

  real function norm()
    norm = sqrt(sum(a * a))
  end function norm

  integer function counted(mask)
    logical, intent(in) :: mask(:)
    counted = count(mask) + nbig * 10
  end function counted
end program host_save_init
