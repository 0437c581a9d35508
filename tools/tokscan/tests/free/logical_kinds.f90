l = .true._1 .and. .FALSE._lk
m = (/ .false., .True._8 /)
n = .not..true._k2.or.x
end
