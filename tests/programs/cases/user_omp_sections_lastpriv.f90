module solver_parts
  implicit none
  type stage
    character(len=10) :: name
    integer :: steps
    real :: value(4)
  end type stage
contains
  function run_stage(k) result(s)
    integer, intent(in) :: k
    type(stage) :: s
    integer :: i
    write(s%name, '(a,i2.2)') 'stage', k
    s%steps = 10 * k
    do i = 1, 4
      s%value(i) = real(k * i) / 4.0
    end do
  end function run_stage
end module solver_parts

program user_omp_sections_lastpriv
  use solver_parts
  implicit none
  type(stage) :: st, results(4), seed
  integer :: k, j, counter
  real :: acc(4)
  character(len=12) :: msg

  seed = stage('seed', 1, (/ 1.0, 2.0, 3.0, 4.0 /))
  counter = 100
!$omp parallel sections private(k) firstprivate(seed, counter) lastprivate(st, msg)
!$omp section
  k = 1
  st = run_stage(k)
  st%steps = st%steps + seed%steps + counter
  results(1) = st
  msg = 'first'
!$omp section
  k = 2
  st = run_stage(k)
  st%value = st%value + seed%value
  results(2) = st
  msg = 'second'
!$omp section
  k = 3
  seed%name = 'changed'
  st = run_stage(k)
  st%name = trim(st%name) // seed%name(1:2)
  results(3) = st
  msg = 'third'
!$omp section
  k = 4
  counter = counter + 1
  st = run_stage(k)
  st%steps = counter
  results(4) = st
  msg = 'fourth'
!$omp end parallel sections

  write(*,'(a,a,i5)') 'last section: ', st%name, st%steps
  write(*,'(a,a)') 'msg: ', msg
  write(*,'(a,a,i4)') 'seed kept: ', seed%name, counter
  do j = 1, 4
    write(*,'(a10,i5,4f7.2)') results(j)%name, results(j)%steps, results(j)%value
  end do
  acc = 0.0
!$omp parallel do reduction(+:acc) private(k)
  do j = 1, 4
    do k = 1, 4
      acc(k) = acc(k) + results(j)%value(k)
    end do
  end do
!$omp end parallel do
  write(*,'(a,4f8.2)') 'acc', acc
end program user_omp_sections_lastpriv
